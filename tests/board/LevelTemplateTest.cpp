/*
 * Feeds level templates to the loader and checks both outcomes: faulty input is refused with a
 * message that says where the fault lies, and good input becomes a placed board. Tests enter at
 * different depths: Expand takes parsed JSON, UseTemplateFile and the "level" command take a file,
 * and StartLevel reads from the content root. Two tests swap that root before starting a level, to
 * see what the player gets when templates are missing or broken. The last two go through levels 1
 * to 100, first only placing them and then playing them.
 */
#include "BoardFixture.h"
#include "engine/ScriptHooks.h"
#include "engine/Transform.h"
#include "game/board/LevelTemplateLoader.h"

using engine::Json;
using lotbreak::LevelTemplateLoader;

namespace {

// Errors are joined one to a line so that a check can search them as a single text; further errors
// beside the expected one do no harm.
std::string Errors(const std::vector<std::string>& errors) {
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    return all;
}

}  // namespace

TEST_F(BoardTest, TemplateFaultsNameTheFileAndTheJsonPath) {
    struct Case {
        const char* name;
        std::string json;
        std::string expected;
    };
    const std::string car = ForwardCar("Car_1", 0, 0);
    // Paths count from 0, so of two cars with equal names the later one is reported, at
    // /vehicles/1. The points a route needs depend on its direction: ReverseLeft needs 3 and is
    // given 2, while Forward passes with 1.
    const std::vector<Case> cases = {
        {"wrong format", R"({"format": 2, "vehicles": [)" + car + "]}", "/format: expected 1"},
        {"no cars", R"({"format": 1, "vehicles": []})", "/vehicles: expected an array of at least one car"},
        {"bad position", Template(R"({"name": "A", "position": [0, 0], "directionType": "Forward",
                                      "waypoints": [[0, 0, 9]]})"),
         "/vehicles/0/position: expected three numbers"},
        {"unknown direction", Template(R"({"name": "A", "position": [0, 0, 0], "directionType": "Up",
                                           "waypoints": [[0, 0, 9]]})"),
         "/vehicles/0/directionType: expected one of Forward"},
        {"route too short", Template(R"({"name": "A", "position": [0, 0, 0], "directionType": "ReverseLeft",
                                         "waypoints": [[0, 0, 9], [0, 0, 30]]})"),
         "/vehicles/0/waypoints: a ReverseLeft route needs at least 3 points, got 2"},
        {"bad point", Template(R"({"name": "A", "position": [0, 0, 0], "directionType": "Forward",
                                   "waypoints": [[0, 0, 9], "far"]})"),
         "/vehicles/0/waypoints/1: expected three numbers"},
        {"duplicate names", Template(car + "," + car), "/vehicles/1/name: two cars are named \"Car_1\""},
        {"tutorial to nothing", Template(R"({"name": "A", "position": [0, 0, 0], "directionType": "Forward",
                                             "waypoints": [[0, 0, 9]], "tutorial": {"turnOn": "Hand_9"}})"),
         "/vehicles/0/tutorial/turnOn: no car or object named \"Hand_9\""},
        {"walker without end", Template(car, R"(, "pedestrians": [{"name": "W", "position": [0, 0, 0],
                                                                   "waypoint1": [0, 0, 0]}])"),
         "/pedestrians/0/waypoint2: missing"},
        {"signal times", Template(car, R"(, "trafficSignals": [{"name": "S", "position": [0, 0, 0],
                                                              "timeOpen": "long"}])"),
         "/trafficSignals/0/timeOpen: expected a number"},
        // A car this far away once made the window's drawing loops spin without end.
        {"far car", Template(R"({"name": "A", "position": [400000, 0, 0], "directionType": "Forward",
                                 "waypoints": [[0, 0, 9]]})"),
         "/vehicles/0/position: coordinates must lie within 100 units"},
        // Found by fuzzing: a type that is no string and no points once threw out of the loader.
        {"numeric type without points", Template(R"({"name": "A", "position": [0, 0, 0], "directionType": -1,
                                                     "waypoints": []})"),
         "/vehicles/0/waypoints: a route needs at least 1 points, got 0"},
        {"far route point", Template(R"({"name": "A", "position": [0, 0, 0], "directionType": "Forward",
                                         "waypoints": [[0, 0, -1e30]]})"),
         "/vehicles/0/waypoints/0: coordinates must lie within 100 units"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json out;
        std::vector<std::string> errors;
        // The text is parsed here, outside the loader, so each case has to be well-formed JSON.
        // Broken text is tested through files further down.
        EXPECT_FALSE(
            LevelTemplateLoader::Expand(Json::parse(c.json), 7, "levels/level_007.json", out, errors));
        std::string all = Errors(errors);
        EXPECT_NE(all.find("levels/level_007.json: " + c.expected), std::string::npos) << all;
    }
}

TEST_F(BoardTest, TemplateExpandsIntoLevelVehiclesSignalsWalkersAndObjects) {
    UseLevel(5,
             Template(ForwardCar("Car_1", 0, -2) + R"(, {"name": "Car_2", "position": [2, 0, 0], "yaw": 90,
                           "directionType": "Right", "waypoints": [[5, 0, 0], [5, 0, 30]],
                           "initialStateSetupDelay": 0.5})",
                      R"(, "trafficSignals": [{"name": "Signal_1", "position": [3, 0, 6], "size": [2, 1, 0.4],
                                                  "timeOpen": 4, "timeClosed": 1}],
                            "pedestrians": [{"name": "Walker_1", "position": [-4, 0, 7],
                                             "waypoint1": [-4, 0, 7], "waypoint2": [4, 0, 7]}],
                            "objects": [{"name": "Decor_1", "transform": {"position": [1, 0, 1]}}])"));
    StartLevel(5);
    auto* level = engine::World::FindByName("Level_005");
    ASSERT_NE(level, nullptr);
    auto* vehicles = level->transform()->Find("Vehicles");
    ASSERT_NE(vehicles, nullptr);
    EXPECT_EQ(vehicles->childCount(), 2);
    lotbreak::Vehicle* car = Car("Car_2");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->directionType, lotbreak::DirectionType::Right);
    EXPECT_FLOAT_EQ(car->initialStateSetupDelay, 0.5f);
    EXPECT_EQ(car->vehicleWaypoints.size(), 2u);
    EXPECT_NEAR(engine::HeadingDegrees(car->transform()->forward()), 90, 1e-3);
    EXPECT_FLOAT_EQ(Car("Car_1")->initialStateSetupDelay, 1.0f);
    auto* signal = level->transform()->Find("Signal_1");
    ASSERT_NE(signal, nullptr);
    // The template entry gives no tag; placing the level sets it according to the list the entry
    // stands in. Contacts and searches tell signals and walkers by these tags.
    EXPECT_EQ(signal->gameObject()->tag, "Traffic Signal");
    auto* walker = level->transform()->Find("Walker_1");
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->gameObject()->tag, "Pedestrian");
    EXPECT_NE(level->transform()->Find("Decor_1"), nullptr);
    EXPECT_EQ(Manager()->vehiclesCount, 2);
}

TEST_F(BoardTest, LevelWithoutTemplateIsAnErrorNamingTheLevel) {
    // A content folder with only level 1.
    auto content = dir_ / "content";
    std::filesystem::create_directories(content / "levels");
    // Scenes and prefabs are linked from the default content, but levels is a real folder holding
    // one copied file. Linking it as well would bring in the template of level 3, and the fallback
    // would not be reached.
    std::filesystem::create_directory_symlink(std::filesystem::path(LOTBREAK_DEFAULT_CONTENT) / "scenes",
                                              content / "scenes");
    std::filesystem::create_directory_symlink(std::filesystem::path(LOTBREAK_DEFAULT_CONTENT) / "prefabs",
                                              content / "prefabs");
    std::filesystem::copy_file(std::filesystem::path(LOTBREAK_DEFAULT_CONTENT) / "levels/level_001.json",
                               content / "levels/level_001.json");
    engine::Content::SetRoot(content.string());
    StartLevel(3);
    EXPECT_TRUE(engine::Log::Contains("Level 3 has no template")) << engine::Log::Lines().back().text;
    // The player is not left before an empty board: the nearest level that places stands in.
    EXPECT_TRUE(engine::Log::Contains("Level 3 is played on the board of level 1"));
    // Level 1 has 3 cars, as its own start below confirms, so this count shows that its board was
    // really placed and not just announced in the log.
    EXPECT_EQ(Manager()->vehiclesCount, 3);
    // The index counts from 0, so level 3 is 2. A 0 here would mean that the board standing in had
    // replaced the player's own level.
    EXPECT_EQ(lotbreak::UserData::currentLevelIndex, 2) << "progress stays as it was";
    StartLevel(1);
    EXPECT_EQ(Manager()->vehiclesCount, 3);
}

TEST_F(BoardTest, WithNoUsableLevelThePlayerIsToldAndTakenToTheMenu) {
    auto content = dir_ / "content";
    std::filesystem::create_directories(content / "levels");
    for (const char* folder : {"scenes", "prefabs"})
        std::filesystem::create_directory_symlink(std::filesystem::path(LOTBREAK_DEFAULT_CONTENT) / folder,
                                                  content / folder);
    // The text stops inside the vehicles array, so even the level that could stand in is unusable.
    // The temporary stream closes at the end of this statement, which puts the whole text on disk
    // before StartLevel reads it.
    std::ofstream(content / "levels/level_001.json") << "{\"format\": 1, \"vehicles\": [";
    engine::Content::SetRoot(content.string());
    StartLevel(1);
    EXPECT_TRUE(engine::Log::Contains("unusable template"));
    EXPECT_EQ(Manager()->vehiclesCount, 0);
    Run(2.1);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
}

TEST_F(BoardTest, UnreadableTemplateIsAnErrorNamingTheLevelAndFile) {
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    // 1e400 is well-formed as a JSON number but exceeds the largest double, about 1.8e308. The
    // last case nests 100000 arrays against a limit of 100; a reader that calls itself for each
    // level could run out of stack without such a limit.
    const Case cases[] = {
        {"cut short", "{\"format\": 1, \"vehicles\": [", "broken.json:1:"},
        {"number out of range", Template(ForwardCar("A", 0, 0), R"(, "trafficSignals": [{"name": "S",
             "position": [0, 0, 0], "timeOpen": 1e400}])"),
         "broken.json: unreadable JSON"},
        {"deep objects",
         Template(ForwardCar("A", 0, 0),
                  R"(, "objects": [)" + std::string(100000, '[') + std::string(100000, ']') + "]"),
         "nested deeper than 100 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = WriteFile("broken.json", c.text);
        std::string error;
        EXPECT_FALSE(lotbreak::AllLevels::UseTemplateFile(8, path, error));
        EXPECT_NE(error.find("level 8"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(BoardTest, LevelCommandUsesTheGivenFile) {
    WriteFile("mine.json", Template(ForwardCar("Solo", 0, 0)));
    const auto* command = engine::ScriptHooks::FindCommand("level");
    ASSERT_NE(command, nullptr);
    std::string error;
    // The order matters: the good file is set first, then two calls fail, the last for the same
    // level 9. As StartLevel(9) must still place Solo, a failed command has to leave the earlier
    // choice in force.
    EXPECT_TRUE((*command)({"9", (dir_ / "mine.json").string()}, error)) << error;
    EXPECT_FALSE((*command)({"nine", "mine.json"}, error));
    EXPECT_FALSE((*command)({"9", (dir_ / "missing.json").string()}, error));
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
    StartLevel(9);
    EXPECT_NE(Car("Solo"), nullptr);
    EXPECT_EQ(Manager()->vehiclesCount, 1);
}

// Every shipped level places cleanly, with its cars under "Vehicles".
TEST_F(BoardTest, EveryShippedLevelPlaces) {
    for (int n = 1; n <= 100; ++n) {
        SCOPED_TRACE(n);
        StartLevel(n);
        ASSERT_NE(Manager(), nullptr);
        EXPECT_GT(Manager()->vehiclesCount, 0);
        for (const auto& line : engine::Log::Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        // The levels run one after another in a single fixture, without SetUp between them.
        // Without this an error from one level would be reported again for the levels after it.
        engine::Log::Clear();
    }
}

// The game's own free-way check agrees with the shipped layouts: a player who only taps cars whose way
// is free never crashes, and clears every level without walkers (those need timing).
TEST_F(BoardTest, EveryShippedLevelClearsByTappingFreeCars) {
    for (int n = 1; n <= 100; ++n) {
        SCOPED_TRACE(n);
        SetUp();
        StartLevel(n);
        lotbreak::Vehicle::canTakeInput = true;
        bool hasWalkers = false;
        for (auto* g : engine::World::Objects()) hasWalkers |= g->CompareTag("Pedestrian");
        int crashes = 0;
        // A round taps one car, and the cap of 200 ends the loop if the count stops falling. It
        // also ends when taps go off, as they do once a walker is touched.
        for (int round = 0; round < 200 && Manager()->vehiclesCount > 0 && lotbreak::Vehicle::canTakeInput;
             ++round) {
            lotbreak::Vehicle* free = nullptr;
            for (auto* t : Manager()->vehicles->transform()->children()) {
                auto* car = t->gameObject()->GetComponent<lotbreak::Vehicle>();
                // A car already under way is passed over. The way is checked anew in each round,
                // because a car that leaves can open the way for those behind it.
                if (car && !car->canMove && car->CheckAvailablityForMovement()) {
                    free = car;
                    break;
                }
            }
            ASSERT_NE(free, nullptr) << "no car can leave; " << Manager()->vehiclesCount << " left";
            // The tapped car may leave the board during the wait. The reference is tested before
            // each use below, where the plain pointer would still look usable.
            engine::Ref<lotbreak::Vehicle> car(free);
            Tap(free->gameObject()->name);
            for (int i = 0; i < 240 && car && car->canMove && !car->movementRestriction; ++i) Frames(1);
            // Touching a walker also restricts the car, but it turns taps off and so is not
            // counted here. A crash into another car leaves them on while the crash limit is off,
            // and adds 1.
            crashes += car && car->movementRestriction && lotbreak::Vehicle::canTakeInput;
        }
        EXPECT_EQ(crashes, 0);
        // With walkers about, a level may end early with cars still on the board, so there only
        // the crash count is checked.
        if (!hasWalkers) {
            EXPECT_EQ(Manager()->vehiclesCount, 0);
        }
        TearDown();
    }
}
