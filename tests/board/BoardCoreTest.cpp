/*
 * Plays small levels in the Game scene and checks the board's rules: how a level is placed, which
 * layout is chosen, what a tap costs, how cars drive off and are removed, and when a car counts as
 * out of view. A typical test hands an inline template to UseLevel, starts the level, taps cars by
 * name and steps frames, then reads the manager, the cars, the log or the played sounds. Several
 * tests loop over cases and call SetUp and TearDown around each one, so that a case starts from a
 * fresh process state inside a single test.
 */
#include <functional>
#include <set>

#include "BoardFixture.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/board/LevelTemplateLoader.h"
#include "game/board/LotFraming.h"
#include "game/levelflow/GameUIController.h"

using lotbreak::GameManager;
using lotbreak::UserData;
using lotbreak::Vehicle;

namespace {

// The cars stand three units apart and each drives straight along +z, so their routes never cross
// and any of them can be tapped without a crash.
const std::string kThreeCars =
    Template(ForwardCar("Car_1", -3, 0) + "," + ForwardCar("Car_2", 0, 0) + "," + ForwardCar("Car_3", 3, 0));

}  // namespace

TEST_F(BoardTest, PlacesTheLevelWithItsCarsGroundAndMoves) {
    UseLevel(3, Template(ForwardCar("Car_1", -3, 0) + "," + ForwardCar("Car_2", -2, 0) + "," +
                         ForwardCar("Car_3", -1, 0) + "," + ForwardCar("Car_4", 0, 0) + "," +
                         ForwardCar("Car_5", 1, 0) + "," + ForwardCar("Car_6", 2, 0) + "," +
                         ForwardCar("Car_7", 3, 0)));
    StartLevel(3);
    auto* gm = Manager();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->vehiclesCount, 7);
    EXPECT_EQ(GameManager::currentTotalVehicles, 7);
    // Seven cars give 17 moves here, and the three of kThreeCars give 13 in the tests below; both
    // fit the number of cars plus ten.
    EXPECT_EQ(gm->movesCount, 17);
    auto* level = engine::World::FindByName("Level_003");
    ASSERT_NE(level, nullptr);
    // The manager must hold the Vehicles node of this very level, so the check goes through the
    // level's own transform and not through a search by name across the world.
    EXPECT_EQ(gm->vehicles.get(), level->transform()->Find("Vehicles")->gameObject());
    auto* ground = engine::GameObject::FindWithTag("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->transform()->parent(), level->transform());
    EXPECT_EQ(ground->transform()->localPosition(), engine::Vec3(0));

    Vehicle* car = Car("Car_4");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->gameObject()->tag, "Vehicle");
    EXPECT_EQ(car->maxSpeed, 50);
    EXPECT_EQ(car->normalColliderSize, engine::Vec3(1, 1, 2));
    EXPECT_TRUE(car->forwardSprite->activeSelf());
    EXPECT_FALSE(car->rightSprite->activeSelf());
    EXPECT_FALSE(car->hintGlow->activeSelf());
}

// The badge shows the player's level number; from level 11 it takes its moves form.
TEST_F(BoardTest, LevelBadgeHasTwoForms) {
    struct Case {
        int level;
        bool movesForm;
    };
    // Levels 10 and 11 sit on either side of the change; 1 and 57 show that each form holds
    // further away from it.
    for (Case c : {Case{1, false}, Case{10, false}, Case{11, true}, Case{57, true}}) {
        SCOPED_TRACE(c.level);
        // This runs on top of the fixture's own SetUp. If an ASSERT leaves the loop early, the
        // fixture's TearDown still cleans up; after a normal pass it finds the folder already
        // removed, which its error_code overload tolerates.
        SetUp();
        UseLevel(c.level, kThreeCars);
        StartLevel(c.level);
        auto* ui = lotbreak::GameUIController::Instance.get();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->levelNumberText->text, "Level " + std::to_string(c.level));
        EXPECT_EQ(ui->movesCountText->gameObject()->activeSelf(), c.movesForm);
        // The moves text is filled in for both forms; below level 11 only its object is inactive.
        EXPECT_EQ(ui->movesCountText->text, "moves: 13");
        // Comparing the equality with movesForm tests both directions: the moves panel has to be
        // there from level 11 and must not be there before it.
        EXPECT_EQ(ui->levelNumberImage->sprite == ui->numOfMovesPanel, c.movesForm);
        EXPECT_EQ(ui->levelNumberText->fontSize == 26, c.movesForm);
        auto* rect = ui->levelNumberText->GetComponent<engine::RectTransform>();
        EXPECT_EQ(rect->anchoredPosition == engine::Vec2(0, -20), c.movesForm);
        EXPECT_TRUE(ui->levelNumberImage->gameObject()->activeSelf());
        TearDown();
    }
}

TEST_F(BoardTest, ChallengeLevelUsesItsOwnLayoutAndHidesTheBadge) {
    UseLevel(4, kThreeCars);
    UserData::isChallengeLevel = true;
    UserData::currentChallengeLevelIndex = 4;
    // Thirty is a decoy: the challenge index has to win over the player's level. That index is the
    // layout number itself, while StartLevel stores its level number minus one.
    StartLevel(30);
    EXPECT_EQ(lotbreak::LevelManager::Instance->levelNumber, 4);
    EXPECT_NE(engine::World::FindByName("Level_004"), nullptr);
    EXPECT_FALSE(lotbreak::GameUIController::Instance->levelNumberImage->gameObject()->activeSelf());
}

// Past the last own layout a layout of 35..98 is drawn anew at every start of the scene.
TEST_F(BoardTest, LevelsPastTheLastUseARandomLayoutDrawnAnewEachStart) {
    std::set<int> drawn;
    for (int attempt = 0; attempt < 60; ++attempt) {
        // A fixed seed for each attempt makes the draws repeatable, and a different one each time
        // lets them vary. Odd attempts play 301, the first level past the last own layout, and
        // even ones 450.
        engine::Random::Seed(100 + attempt);
        StartLevel(attempt % 2 ? 301 : 450);
        int n = lotbreak::LevelManager::Instance->levelNumber;
        EXPECT_GE(n, 35);
        EXPECT_LE(n, 98);
        EXPECT_NE(engine::World::FindByName(lotbreak::LevelTemplateLoader::LevelName(n)), nullptr);
        drawn.insert(n);
    }
    // The range 35..98 holds 64 layouts. Sixty even draws would give about 39 different ones, so
    // more than 20 leaves ample room while still catching a layout that is drawn once and kept.
    EXPECT_GT(drawn.size(), 20u);
    // The level scene ships 300 layouts of its own.
    StartLevel(300);
    EXPECT_EQ(lotbreak::LevelManager::Instance->maxNumberOfLevels, 300);
    EXPECT_EQ(lotbreak::LevelManager::Instance->levelNumber, 300);
}

TEST_F(BoardTest, TapSpendsAMoveFromLevelTwelveAndAgainOnASecondTap) {
    struct Case {
        int level;
        int spentByFirstTap;
    };
    // Taps are free up to level 11 and cost one move from 12 on, so the two middle cases pin the
    // boundary.
    for (Case c : {Case{10, 0}, Case{11, 0}, Case{12, 1}, Case{40, 1}}) {
        SCOPED_TRACE(c.level);
        SetUp();
        UseLevel(c.level, kThreeCars);
        StartLevel(c.level);
        Vehicle::canTakeInput = true;  // a boss offer, if any, was dealt with
        Tap("Car_2");
        EXPECT_TRUE(Car("Car_2")->canMove);
        EXPECT_EQ(Manager()->movesCount, 13 - c.spentByFirstTap);
        // The car is already moving, yet the second tap is charged like the first: from level 12
        // the count goes 13, 12, 11.
        Tap("Car_2");
        EXPECT_EQ(Manager()->movesCount, 13 - 2 * c.spentByFirstTap);
        TearDown();
    }
}

TEST_F(BoardTest, TapIsIgnoredWhileInputIsBlockedOrACarHeadsForACrash) {
    // Level 12 is the first where a tap costs a move, so the count still being 13 further down
    // proves that refused taps are not charged.
    UseLevel(12, kThreeCars);
    StartLevel(12);
    Vehicle::canTakeInput = false;
    Tap("Car_1");
    EXPECT_FALSE(Car("Car_1")->canMove);
    // Input is opened again before the crash flag is raised, so that each of the two conditions is
    // shown to block a tap by itself.
    Vehicle::canTakeInput = true;
    GameManager::movingVehicleWillCollide = true;
    Tap("Car_1");
    EXPECT_FALSE(Car("Car_1")->canMove);
    EXPECT_EQ(Manager()->movesCount, 13);
    GameManager::movingVehicleWillCollide = false;
    Tap("Car_1");
    EXPECT_TRUE(Car("Car_1")->canMove);
}

TEST_F(BoardTest, TapGivesAHapticPulseOnlyWithVibrationOn) {
    UseLevel(2, kThreeCars);
    StartLevel(2);
    Tap("Car_1");
    UserData::isVibrate = false;
    Tap("Car_3");
    // Two taps, one pulse: the first came with vibration still on, the second after it was
    // switched off.
    EXPECT_EQ(engine::ScriptablePlatform::Scripted().hapticPulses, 1);
}

TEST_F(BoardTest, LastCarOutEmptiesTheBoardAndEachCarCountsOffOnce) {
    UseLevel(2, Template(ForwardCar("Car_1", -2, 0) + "," + ForwardCar("Car_2", 2, 0)));
    StartLevel(2);
    Tap("Car_1");
    auto* car = Car("Car_1");
    ASSERT_NE(car, nullptr);
    // The car's object is destroyed during the test. The Ref then tests false, whereas the plain
    // pointer would dangle.
    engine::Ref<Vehicle> ref(car);
    while (ref && !ref->hasReachedFinalWaypoint) Frames(1);
    ASSERT_TRUE(ref);
    // It waits at its last point while its sound fades; the count must not drop again meanwhile.
    for (int i = 0; i < 30 && ref; ++i) {
        // Driving the car to its last point again by hand repeats the arrival each frame. The
        // count must stay at 1, for the car still parked, instead of dropping once per call.
        // Thirty frames are about half a second, longer than the 0.2 s the car waits, so it is
        // gone by the end of the loop.
        ref->MoveTowardsWaypoint(ref->vehicleWaypoints.back());
        EXPECT_EQ(Manager()->vehiclesCount, 1);
        Frames(1);
    }
    EXPECT_FALSE(ref);
    EXPECT_EQ(Manager()->vehiclesCount, 1);
    Tap("Car_2");
    Run(2);
    EXPECT_EQ(Manager()->vehiclesCount, 0);
    EXPECT_EQ(Car("Car_2"), nullptr);
}

// With sound off nothing is heard, and the car is still removed 0.2 s after its last point.
TEST_F(BoardTest, CarIsRemovedAFifthOfASecondAfterItsLastPointEvenWithSoundOff) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound);
        SetUp();
        UserData::isSound = sound;
        UseLevel(2, kThreeCars);
        StartLevel(2);
        Tap("Car_2");
        // Held as a Ref because the second loop below waits for the car's removal by watching it
        // turn false.
        engine::Ref<Vehicle> car(Car("Car_2"));
        while (!car->hasReachedFinalWaypoint) Frames(1);
        double reachedAt = engine::Time::time;
        while (car) Frames(1);
        // Time moves in whole frames, so both the arrival and the removal are seen only on a frame
        // edge; a frame and a half of slack covers that.
        EXPECT_NEAR(engine::Time::time - reachedAt, 0.2, 1.5 / 60);
        const auto& played = engine::Audio::Played();
        // Sound off leaves both clips out of the played list, so the removal cannot depend on a
        // clip having played.
        EXPECT_EQ(std::count(played.begin(), played.end(), "carDriving"), sound ? 1 : 0);
        EXPECT_EQ(std::count(played.begin(), played.end(), "coin"), sound ? 1 : 0);
        TearDown();
    }
}

// Squared distance at most 2: a point up to about 1.41 above or below the car is reached, higher never.
TEST_F(BoardTest, RoutePointTooFarAboveTheCarIsNeverReached) {
    struct Case {
        float height;
        bool reached;
    };
    // The car keeps its own height, so directly under the point only the height difference
    // remains: 1.4 squared is 1.96 and counts as reached, 1.45 squared is about 2.10 and does not.
    // The negative case shows that the sign is irrelevant.
    for (Case c : {Case{1.4f, true}, Case{-1.4f, true}, Case{1.45f, false}, Case{3, false}}) {
        SCOPED_TRACE(c.height);
        SetUp();
        UseLevel(2, Template(R"({"name": "Car_1", "position": [0, 0, 0], "directionType": "Forward",
                                 "waypoints": [[0, )" +
                             std::to_string(c.height) + R"(, 5], [0, 0, 30]]})"));
        StartLevel(2);
        Tap("Car_1");
        Run(2);
        Vehicle* car = Car("Car_1");
        if (c.reached) {
            // Two seconds may be enough for the car to finish the route and be removed, so a
            // missing car also counts as having reached the point.
            EXPECT_TRUE(car == nullptr || car->currentWaypoint == 1);
        } else {
            ASSERT_NE(car, nullptr);
            EXPECT_EQ(car->currentWaypoint, 0);
            // The car has stopped level with the unreachable point, at z = 5 and still at height
            // 0, and has not been counted off.
            engine::Vec3 p = car->transform()->position();
            EXPECT_NEAR(p.x, 0, 1e-4);
            EXPECT_NEAR(p.y, 0, 1e-4);
            EXPECT_NEAR(p.z, 5, 1e-4);
            EXPECT_EQ(Manager()->vehiclesCount, 1);
        }
        TearDown();
    }
}

// A Right route: up to its first point, then along +x; the car keeps its height, snaps onto each
// reached point's line and faces its next leg.
TEST_F(BoardTest, CarFollowsATurningRouteAtItsOwnHeight) {
    // The car starts at height 0.25 while its route points lie at 0, so a car that aimed at the
    // points themselves would sink and tip forward.
    UseLevel(2, Template(R"({"name": "Car_1", "position": [0, 0.25, 0], "directionType": "Right",
                             "waypoints": [[0, 0, 6], [30, 0, 6]]})"));
    StartLevel(2);
    Tap("Car_1");
    engine::Ref<Vehicle> car(Car("Car_1"));
    float lastZ = 0;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        engine::Vec3 p = car->transform()->position();
        EXPECT_FLOAT_EQ(p.y, 0.25f);
        EXPECT_LE(p.z, 6 + 1e-4f);
        EXPECT_GE(p.z, lastZ);  // never past the point, never back
        lastZ = p.z;
    }
    EXPECT_EQ(car->currentWaypoint, 1);
    EXPECT_FALSE(car->rightSprite->activeSelf());
    Frames(2);
    // Past the corner, z must sit exactly on the first point's line while x grows, which shows
    // that the car snapped to the line instead of cutting the corner.
    engine::Vec3 p = car->transform()->position();
    EXPECT_NEAR(p.z, 6, 1e-4);
    EXPECT_GT(p.x, 0);
    // Heading 90 is +x, the direction of the second leg. The pitch check that follows shows that
    // the height difference to the next point does not tilt the car.
    EXPECT_NEAR(engine::HeadingDegrees(car->transform()->forward()), 90, 1);
    EXPECT_NEAR(car->transform()->eulerAngles().x, 0, 1e-3);
}

TEST_F(BoardTest, OutOfMovesFailsTheLevelButTheTappedCarStillLeaves) {
    UseLevel(12, kThreeCars);
    StartLevel(12);
    Vehicle::canTakeInput = true;
    // With a single move left, one tap at level 12 uses it up, and that same tap closes input for
    // the rest of the board.
    Manager()->SetNumberOfMoves(1);
    Tap("Car_1");
    EXPECT_EQ(Manager()->movesCount, 0);
    EXPECT_FALSE(Vehicle::canTakeInput);
    Run(1.5);
    // Car_1 was released before input closed, so it still drives out and is counted off, leaving
    // two of three.
    EXPECT_EQ(Manager()->vehiclesCount, 2);
    Tap("Car_2");
    EXPECT_FALSE(Car("Car_2")->canMove);
}

TEST_F(BoardTest, CoinSoundPlaysOnceWhenTheCarLeavesTheScreen) {
    UseLevel(2, Template(ForwardCar("Car_1", 0, 0)));
    StartLevel(2);
    Tap("Car_1");
    engine::Ref<Vehicle> car(Car("Car_1"));
    int framesOnScreen = 0;
    while (car && !car->coinSoundPlayed) {
        Frames(1);
        framesOnScreen++;
    }
    ASSERT_TRUE(car);
    // The car is seen past the view's top edge in the frame after it crossed it.
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Screen y grows upwards in pixels, so a value of at least the screen height means that the
    // car is beyond the top edge.
    EXPECT_GE(camera->WorldToScreenPoint(car->transform()->position()).y, engine::Screen::height);
    // Another second lets the car finish its route and go, in case either would play the clip a
    // second time.
    Run(1);
    const auto& played = engine::Audio::Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "coin"), 1);
}

// A parked car keeps its last answer only while nothing it depends on changed: its place, the
// camera's place and size, the screen.
TEST_F(BoardTest, ParkedCarViewAnswerFollowsCarCameraAndScreen) {
    UseLevel(2, Template(ForwardCar("Car_1", 4, 0)));
    StartLevel(2);
    Vehicle* car = Car("Car_1");
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // LotFraming is switched off so that it cannot move or resize the camera the test sets by
    // hand.
    camera->GetComponent<lotbreak::LotFraming>()->SetEnabled(false);
    camera->orthographicSize = 9.6f;
    camera->transform()->SetPosition({0, 20, 0});
    const int width = engine::Screen::width;
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool outside;
    };
    // The order matters, as each case builds on the state the last one left. With the camera at x
    // = 0 the view spans about -5.4 to 5.4, so the car at x = 4 is inside; with the camera at x =
    // 10 it spans 4.6 to 15.4 and the car is out. A size of 2 or a third of the width narrows the
    // view to less than 2 units either side.
    const Case cases[] = {
        {"as placed", [] {}, false},
        {"camera moved",
         [&] {
             camera->transform()->SetPosition({10, 20, 0});
         },
         true},
        {"camera back",
         [&] {
             camera->transform()->SetPosition({0, 20, 0});
         },
         false},
        {"camera zoomed in", [&] { camera->orthographicSize = 2; }, true},
        {"camera zoomed out", [&] { camera->orthographicSize = 9.6f; }, false},
        {"screen narrowed", [&] { engine::Screen::width = width / 3; }, true},
        {"screen restored", [&] { engine::Screen::width = width; }, false},
        {"car moved",
         [&] {
             car->transform()->SetPosition({4, 0, 30});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        EXPECT_EQ(car->IsOutsideCameraView(), c.outside);
        // The first question follows a change and must not get the old answer; the second follows
        // none and must repeat the new one.
        EXPECT_EQ(car->IsOutsideCameraView(), c.outside) << "asked again";
    }
    engine::Screen::width = width;
}

TEST_F(BoardTest, OffScreenTestMarginsAndMissingCamera) {
    UseLevel(2, Template(ForwardCar("Car_1", 0, 0)));
    StartLevel(2);
    Vehicle* car = Car("Car_1");
    // A fixed view for the margins: 1080 x 1920 pixels over x in [-5.4, 5.4] and z in [-9.6, 9.6], 100
    // pixels a unit.
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->GetComponent<lotbreak::LotFraming>()->SetEnabled(false);
    camera->orthographicSize = 9.6f;
    camera->transform()->SetPosition({0, 20, 0});
    struct Case {
        engine::Vec3 p;
        bool outside;
    };
    // The margins differ by side. At 100 pixels a unit, x = -5.3 is 10 pixels from the left edge
    // and already outside, while -5.2, at 20 pixels, is inside. At the bottom 9 pixels is outside
    // and 11 inside. The right and top edges have no margin: one pixel short of them is inside,
    // one past is outside.
    for (Case c : {Case{{0, 0, 0}, false}, Case{{-5.3f, 0, 0}, true}, Case{{-5.2f, 0, 0}, false},
                   Case{{5.39f, 0, 0}, false}, Case{{5.41f, 0, 0}, true}, Case{{0, 0, -9.51f}, true},
                   Case{{0, 0, -9.49f}, false}, Case{{0, 0, 9.59f}, false}, Case{{0, 0, 9.61f}, true}}) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.z);
        EXPECT_EQ(car->IsObjectOutsideCameraView(c.p), c.outside);
    }
    car->mainCamera = nullptr;
    // Without a camera even a point far up the lot counts as in view. Asking twice checks that the
    // missing camera is logged once and not at every question.
    EXPECT_FALSE(car->IsObjectOutsideCameraView({0, 0, 100}));
    EXPECT_FALSE(car->IsObjectOutsideCameraView({0, 0, 100}));
    int lines = 0;
    for (const auto& line : engine::Log::Lines())
        lines += line.text.find("Main camera is not found.") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(BoardTest, DirectionSpriteToggleShowsOnlyTheChosenArrow) {
    UseLevel(2, Template(ForwardCar("Car_1", 0, 0)));
    StartLevel(2);
    Vehicle* car = Car("Car_1");
    car->ToggleDirectionSprite(static_cast<int>(lotbreak::DirectionType::Left), true);
    EXPECT_TRUE(car->leftSprite->activeSelf());
    EXPECT_FALSE(car->forwardSprite->activeSelf());
    car->ToggleDirectionSprite(42, true);  // any other value shows the forward arrow
    EXPECT_TRUE(car->forwardSprite->activeSelf());
    EXPECT_FALSE(car->leftSprite->activeSelf());
    // With false as the second argument no arrow is chosen, whatever the number, and all five go
    // dark.
    car->ToggleDirectionSprite(3, false);
    for (auto* s : {&car->forwardSprite, &car->reverseRightSprite, &car->reverseLeftSprite, &car->rightSprite,
                    &car->leftSprite})
        EXPECT_FALSE((*s)->activeSelf());
}

TEST_F(BoardTest, CatalogueIsKeptAcrossLevelScenes) {
    UseLevel(2, kThreeCars);
    StartLevel(2);
    auto* first = lotbreak::AllLevels::Instance.get();
    StartLevel(2);
    // The same pointer after a second load means that the first catalogue survived the scene
    // change. The count below adds that the reloaded scene did not leave another one beside it.
    EXPECT_EQ(lotbreak::AllLevels::Instance.get(), first);
    int catalogues = 0;
    for (auto* g : engine::World::Objects()) catalogues += g->GetComponent<lotbreak::AllLevels>() != nullptr;
    EXPECT_EQ(catalogues, 1);
    EXPECT_GE(first->Levels.size(), 100u);
}
