/*
 * Drives the level editor through its edits and checks the board, the undo history, the review
 * figures and the files that come out of it. Whole levels are compared as JSON text, so an
 * unexpected change anywhere in that text fails a test. Tests that need files work in scratch
 * folders under the build tree. One of them runs the command-line level tool as a separate process
 * and holds its output and exit codes against the library's own results; another points the
 * content root at a copy and restores it at its end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/wait.h>

#include "engine/Content.h"
#include "levelkit/LevelEditor.h"
#include "levelkit/LevelFile.h"
#include "levelkit/LevelReview.h"
#include "levelkit/LotGeometry.h"

namespace lotbreak {
namespace {

namespace fs = std::filesystem;

// Comparing dumps covers the whole level at once, including parts that a test does not look at by
// name.
std::string Dump(const LevelTemplate& level) {
    return LevelTemplateToJson(level).dump();
}

// A folder of its own under the build tree, emptied first.
fs::path Scratch(const std::string& name) {
    // Each test needs a name of its own, since asking for the same one again wipes the folder.
    // Removing a folder that does not exist is no error, so a first run works as well.
    const fs::path dir = fs::path(LOTBREAK_BIN_DIR) / "level-editor-test" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Runs a command; its standard output and exit code.
std::pair<std::string, int> RunTool(const std::string& command) {
    // The command goes through the shell, so callers must quote paths themselves. Only standard
    // output is collected, in pieces of up to 511 characters, and it is read to its end before
    // pclose waits for the exit status.
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return {"", -1};
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    // Any end other than a normal exit gives -1, the same code as a command that could not be
    // started, so neither passes for success.
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Empty lines are dropped, so a trailing line break does not add to a count of lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

TEST(LevelEditorTest, EditsFollowTheGridAndEveryStepUndoesAndRedoes) {
    LevelEditor e;
    // states[i] is the level after i edits and states[0] the untouched one. Every successful edit
    // below must be followed by a push, or the undo and redo loops fall out of step.
    std::vector<std::string> states{Dump(e.Level())};
    // A click anywhere in a cell puts the car on the grid, with the route a generated car would get.
    ASSERT_TRUE(e.PlaceCar({-4.2, -5.3}, 0, RouteType::Forward));
    // This reference points into the level's list of cars, so it is read only before the next
    // edit, which may move the elements.
    const auto& car = e.Level().vehicles.at(0);
    EXPECT_EQ(car.name, "Car_1");
    EXPECT_DOUBLE_EQ(car.position.x, -4.375);
    EXPECT_DOUBLE_EQ(car.position.z, -5.625);
    EXPECT_EQ(car.waypoints, LotGeometry::Route({-4.375, -5.625}, 0, RouteType::Forward));
    states.push_back(Dump(e.Level()));

    ASSERT_TRUE(e.PlaceCar({2.0, 3.0}, 90, RouteType::Left));
    EXPECT_EQ(e.Level().vehicles.at(1).name, "Car_2");
    states.push_back(Dump(e.Level()));

    ASSERT_TRUE(e.MoveCar(0, {1.3, 2.4}));  // one column right, two rows up
    // The move is an offset, rounded to whole cells of 1.25: 1.3 becomes one cell and 2.4 two, so
    // x goes from -4.375 to -3.125 and z from -5.625 to -3.125.
    EXPECT_DOUBLE_EQ(e.Level().vehicles[0].position.x, -3.125);
    EXPECT_DOUBLE_EQ(e.Level().vehicles[0].position.z, -3.125);
    EXPECT_EQ(e.Level().vehicles[0].waypoints.front().x, -3.125);  // its lane moved with it
    states.push_back(Dump(e.Level()));

    ASSERT_TRUE(e.TurnCar(0));
    EXPECT_DOUBLE_EQ(e.Level().vehicles[0].yaw, 90);
    EXPECT_EQ(e.Level().vehicles[0].waypoints.front().x, LotGeometry::kRoadRight);
    // Turning across shifts the centre by half a cell on each axis: x from -3.125 to -2.5 and z
    // from -3.125 to -3.75.
    EXPECT_DOUBLE_EQ(e.Level().vehicles[0].position.x, -2.5);  // across, still on one of its cells
    EXPECT_DOUBLE_EQ(e.Level().vehicles[0].position.z, -3.75);
    states.push_back(Dump(e.Level()));
    // A second turn faces it the other way on the spot it came from.
    ASSERT_TRUE(e.TurnCar(0));
    EXPECT_DOUBLE_EQ(e.Level().vehicles[0].yaw, 180);
    // The half-cell shift is taken back here, so repeated turns do not make a car creep over the
    // lot.
    EXPECT_DOUBLE_EQ(e.Level().vehicles[0].position.x, -3.125);
    EXPECT_DOUBLE_EQ(e.Level().vehicles[0].position.z, -3.125);
    states.push_back(Dump(e.Level()));

    ASSERT_TRUE(e.SetCarKind(1, RouteType::ReverseLeft));
    EXPECT_EQ(e.Level().vehicles[1].waypoints.size(), 3u);  // backs a step out first
    states.push_back(Dump(e.Level()));

    ASSERT_TRUE(e.PlaceSignal({1.1, 7.9}));
    // The click at (1.1, 7.9) is only a hint: x goes to 1.25 and z onto the road's own line.
    EXPECT_DOUBLE_EQ(e.Level().trafficSignals.at(0).position.x, 1.25);
    EXPECT_DOUBLE_EQ(e.Level().trafficSignals[0].position.z, LotGeometry::kRoadTop);
    states.push_back(Dump(e.Level()));
    ASSERT_TRUE(e.SetSignalTiming(0, 4, 1.5));
    states.push_back(Dump(e.Level()));
    ASSERT_TRUE(e.PlaceWalker({-3.02, 6.8}, {2.04, 6.8}));
    // Walkers follow a finer step than cars: 2.04 becomes 2.0, which is not on the cars' grid.
    EXPECT_DOUBLE_EQ(e.Level().pedestrians.at(0).waypoint2.x, 2.0);
    states.push_back(Dump(e.Level()));
    ASSERT_TRUE(e.SetName("Rush hour"));
    states.push_back(Dump(e.Level()));
    ASSERT_TRUE(e.DeleteCar(0));
    // The second car slides down to index 0 but keeps its name, so an index is good only until the
    // next deletion.
    EXPECT_EQ(e.Level().vehicles.at(0).name, "Car_2");
    states.push_back(Dump(e.Level()));
    // A new car after a deletion takes a fresh number: names keep their creation order.
    ASSERT_TRUE(e.PlaceCar({-4.2, -5.3}, 0, RouteType::Forward));
    EXPECT_EQ(e.Level().vehicles.back().name, "Car_3");
    states.push_back(Dump(e.Level()));

    // Walks back from the newest state; undoing edit i must give states[i - 1], down to the empty
    // level.
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(e.Undo());
        EXPECT_EQ(Dump(e.Level()), states[i - 1]) << "undo to step " << i - 1;
    }
    // Nothing is left to undo, which shows that each edit, a timing change or a new name included,
    // made exactly one step of history.
    EXPECT_FALSE(e.Undo());
    // The same path forwards, ending at the newest state with nothing left to redo.
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(e.Redo());
        EXPECT_EQ(Dump(e.Level()), states[i]) << "redo to step " << i;
    }
    EXPECT_FALSE(e.Redo());
    // A new edit after an undo drops what could have been redone.
    ASSERT_TRUE(e.Undo());
    // The undo above took back only the last car, so the signal is still there to delete.
    ASSERT_TRUE(e.DeleteSignal(0));
    EXPECT_FALSE(e.CanRedo());
}

TEST(LevelEditorTest, RefusedEditsSayWhyAndChangeNothing) {
    LevelEditor e;
    ASSERT_TRUE(e.PlaceCar({0.6, 0.0}, 0, RouteType::Forward));
    ASSERT_TRUE(e.PlaceSignal({3.0, -8.0}));
    const std::string before = Dump(e.Level());
    // Kept beside the dump because a refused edit could leave the level alone and still count as a
    // change.
    const auto revision = e.Revision();
    struct Case {
        const char* what;
        std::function<bool(LevelEditor&)> edit;
        const char* message;
    };
    // The cases lean on the car and the signal placed above. As every edit must be refused, none
    // affects the next and their order does not matter.
    const std::vector<Case> cases = {
        {"a car on a car",
         [](LevelEditor& x) {
             // This click lies 0.4 from the one that placed Car_1, close enough for the two cars
             // to share a cell.
             return x.PlaceCar({0.6, 0.4}, 90, RouteType::Left);
         },
         "taken by Car_1"},
        {"a car moved off the lot",
         [](LevelEditor& x) {
             return x.MoveCar(0, {0, 9});
         },
         "on the lot"},
        {"a second signal on one spot",
         [](LevelEditor& x) {
             // The clicks (3.0, -8.0) and (2.7, -7.0) differ, yet both lead to the same spot for a
             // signal.
             return x.PlaceSignal({2.7, -7.0});
         },
         "Signal_1 stands there"},
        {"a signal that never turns", [](LevelEditor& x) { return x.SetSignalTiming(0, 0, 2); },
         "0.5 to 10 seconds"},
        {"a walk of a step",
         [](LevelEditor& x) {
             // This walk is 0.5 long, half the shortest one allowed.
             return x.PlaceWalker({0, 6.8}, {0.5, 6.8});
         },
         "at least 1"},
        {"a walk under the controls",
         [](LevelEditor& x) {
             return x.PlaceWalker({0, 9.5}, {3, 9.5});
         },
         "in view"},
        {"an empty name", [](LevelEditor& x) { return x.SetName(""); }, "1 to 40"},
        {"a name with a line break", [](LevelEditor& x) { return x.SetName("a\nb"); }, "control"},
        {"a car that is not there", [](LevelEditor& x) { return x.DeleteCar(4); }, "no such car"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.edit(e)) << c.what;
        // Only a fragment is looked for, so the rest of the wording may change freely.
        EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.what << ": " << e.Message();
        EXPECT_EQ(Dump(e.Level()), before) << c.what;
    }
    EXPECT_EQ(e.Revision(), revision);
}

TEST(LevelEditorTest, OnePlacementMakesTheBoardUnsolvableAndItsUndoSolvableAgain) {
    LevelEditor e;
    const LevelReview review;
    ASSERT_TRUE(e.PlaceCar({-0.6, -3.0}, 0, RouteType::Forward));  // drives up its column
    // One car with a free way: a single tap wins the level.
    auto figures = review.Review(e.Level());
    EXPECT_TRUE(figures.solvable);
    EXPECT_EQ(figures.minimumMoves, 1);
    EXPECT_EQ(figures.moveAllowance, 11);

    // A car in the same column facing it: each blocks the other for good.
    ASSERT_TRUE(e.PlaceCar({-0.6, 3.0}, 180, RouteType::Forward));
    figures = review.Review(e.Level());
    EXPECT_FALSE(figures.solvable);
    EXPECT_EQ(figures.stuckCar, "Car_1");
    // Zero stands for no solution here, not for a level that is won without a tap.
    EXPECT_EQ(figures.minimumMoves, 0);
    bool named = false;
    // Either car may carry the fault, since each blocks the other.
    for (const auto& f : figures.faults) named = named || f.object == "Car_1" || f.object == "Car_2";
    EXPECT_TRUE(named) << "the checker's fault names the car";

    ASSERT_TRUE(e.Undo());
    figures = review.Review(e.Level());
    EXPECT_TRUE(figures.solvable);
    EXPECT_TRUE(figures.stuckCar.empty());

    // Turned to back out instead, the second car leaves downwards first: solvable in two moves.
    ASSERT_TRUE(e.Redo());
    // The redo brings back the facing car at index 1, and only its kind changes; its place and
    // heading stay as they were.
    ASSERT_TRUE(e.SetCarKind(1, RouteType::ReverseRight));
    figures = review.Review(e.Level());
    EXPECT_TRUE(figures.solvable);
    EXPECT_EQ(figures.minimumMoves, 2);
}

// What the editor's panel shows agrees with `lotbreak-levels solve` and `check` on the same file.
TEST(LevelEditorTest, PanelFiguresAgreeWithTheLevelTool) {
    const fs::path dir = Scratch("tool");
    LevelEditor unsolvable;
    unsolvable.PlaceCar({-0.6, -3.0}, 0, RouteType::Forward);
    unsolvable.PlaceCar({-0.6, 3.0}, 180, RouteType::Forward);
    unsolvable.PlaceCar({3.1, 0.0}, 90, RouteType::Right);
    std::string error;
    // Being unsolvable does not stop a level from being written, and no force is needed outside
    // the shipped levels.
    ASSERT_TRUE(LevelFile::Write((dir / "stuck.json").string(), unsolvable.Level(), false, error)) << error;
    const fs::path levels = fs::path(LOTBREAK_DEFAULT_CONTENT) / "levels";
    // A board that cannot be won runs beside shipped levels, so the comparison does not rest on
    // good boards alone.
    for (const fs::path& file : {dir / "stuck.json", levels / "level_012.json", levels / "level_015.json",
                                 levels / "level_100.json"}) {
        // Adds the file's name to each failure in this round, as the checks are the same for every
        // file.
        SCOPED_TRACE(file.filename().string());
        std::vector<std::string> errors;
        const auto level = LevelFile::Read(file.string(), errors);
        ASSERT_TRUE(level) << errors.front();
        LevelEditor editor(*level);
        // The role comes from the file's path as well as the level, so the review must be given it
        // to judge the level as the tool judges the same file.
        const auto figures = LevelReview().Review(editor.Level(), LevelFile::RoleOf(file.string(), *level));

        const auto [solved, solveCode] =
            RunTool(std::string("'") + LOTBREAK_LEVELS_TOOL + "' solve '" + file.string() + "' 2>/dev/null");
        EXPECT_EQ(solveCode == 0, figures.solvable);
        if (figures.solvable) {
            // The solver prints one line per move, so counting lines gives the length of its
            // solution. The count is compared only for levels that can be won.
            EXPECT_EQ(static_cast<int>(Lines(solved).size()), figures.minimumMoves);
        }

        const auto [checked, checkCode] =
            RunTool(std::string("'") + LOTBREAK_LEVELS_TOOL + "' check --model-only '" + file.string() + "'");
        std::vector<std::string> toolFaults = Lines(checked);
        toolFaults.pop_back();  // the summary line
        std::vector<std::string> panelFaults;
        // Rebuilds the tool's line for each fault, such as "stuck.json: Car_1: " and the reason; a
        // fault without an object has no middle part. The lists are compared whole, so the order
        // of the faults counts too.
        for (const auto& f : figures.faults)
            panelFaults.push_back(file.filename().string() + ": " +
                                  (f.object.empty() ? "" : f.object + ": ") + f.reason);
        EXPECT_EQ(panelFaults, toolFaults);
        EXPECT_EQ(checkCode == 0, figures.faults.empty());

        const auto [reviewed, reviewCode] =
            RunTool(std::string("'") + LOTBREAK_LEVELS_TOOL + "' review '" + file.string() + "'");
        EXPECT_EQ(Lines(reviewed), LevelReview::Describe(figures));
        // The review exits with 0 only if the level can be won and has no faults, which joins the
        // conditions of solve and check.
        EXPECT_EQ(reviewCode == 0, figures.solvable && figures.faults.empty());
    }
}

TEST(LevelEditorTest, SavedLevelsLoadBackAsTheyWereAndShippedOnesNeedForce) {
    const fs::path dir = Scratch("save");
    // A content folder of its own, so the shipped level here is a copy.
    fs::create_directories(dir / "content" / "levels");
    const fs::path shipped = dir / "content" / "levels" / "level_031.json";
    fs::copy_file(fs::path(LOTBREAK_DEFAULT_CONTENT) / "levels" / "level_031.json", shipped);
    // The root holds for the whole process, so the old one is kept and set again at the end for
    // the tests that follow.
    const std::string root = engine::Content::Root();
    // From here on the copy under this root counts as a shipped level, while mine.json, outside
    // it, does not.
    engine::Content::SetRoot((dir / "content").string());

    std::vector<std::string> errors;
    auto level = LevelFile::Read(shipped.string(), errors);
    ASSERT_TRUE(level);
    LevelEditor e(*level);
    // The level must differ from the file it came from, or the later comparison with the
    // overwritten file would hold even if nothing had been written.
    ASSERT_TRUE(e.DeleteCar(0));
    ASSERT_TRUE(e.SetName("Level_031b"));
    std::string error;
    const fs::path mine = dir / "mine.json";
    ASSERT_TRUE(LevelFile::Write(mine.string(), e.Level(), false, error)) << error;
    auto back = LevelFile::Read(mine.string(), errors);
    ASSERT_TRUE(back) << errors.front();
    EXPECT_EQ(Dump(*back), Dump(e.Level()));  // signals, walkers, extra objects and all

    // The raw bytes are kept, not the parsed level, so that even a change of layout by the refused
    // write would be noticed.
    std::ifstream in(shipped);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(LevelFile::Write(shipped.string(), e.Level(), false, error));
    EXPECT_NE(error.find("level_031.json is a shipped level"), std::string::npos) << error;
    EXPECT_NE(error.find("--force"), std::string::npos);
    // A fresh stream is needed because the first one has already been read to its end.
    std::ifstream again(shipped);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()),
              original);
    EXPECT_TRUE(LevelFile::Write(shipped.string(), e.Level(), true, error)) << error;
    EXPECT_EQ(Dump(*LevelFile::Read(shipped.string(), errors)), Dump(e.Level()));
    // A finished write must leave no temporary file beside the level.
    EXPECT_FALSE(fs::exists(shipped.string() + ".tmp"));

    // A level without cars would not load again.
    EXPECT_FALSE(LevelFile::Write(mine.string(), LevelEditor().Level(), false, error));
    EXPECT_NE(error.find("at least one car"), std::string::npos);
    engine::Content::SetRoot(root);
}

TEST(LevelEditorTest, AMalformedFileIsReportedByItsField) {
    const fs::path dir = Scratch("malformed");
    struct Case {
        const char* text;
        const char* field;
    };
    // The first three cases parse as JSON and are reported by the path of the wrong field. The
    // last one breaks off in the middle, so only a line can be named.
    const std::vector<Case> cases = {
        {R"({"format": 1, "name": "L", "vehicles": [{"name": "Car_1", "position": [0, 0, 0], "yaw": 0,
            "directionType": "Sideways", "waypoints": [[0, 0, 9], [0, 0, 30]]}]})",
         "$.vehicles[0].directionType"},
        {R"({"format": 1, "name": "L", "vehicles": [{"name": "Car_1", "position": [0, 0], "yaw": 0,
            "directionType": "Forward", "waypoints": [[0, 0, 9], [0, 0, 30]]}]})",
         "$.vehicles[0].position"},
        {R"({"format": 2, "name": "L", "vehicles": []})", "$.format"},
        {R"({"format": 1, "name": "L", "vehicles": [)", "line 1"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir / "bad.json";
        // The unnamed stream closes at the end of this statement, so the text is on disk before it
        // is read. Each round overwrites the same file.
        std::ofstream(file) << c.text;
        std::vector<std::string> errors;
        EXPECT_FALSE(LevelFile::Read(file.string(), errors));
        ASSERT_FALSE(errors.empty());
        // Only the first error is compared; others may follow it.
        EXPECT_NE(errors.front().find(c.field), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find("bad.json"), std::string::npos) << errors.front();
    }
}

TEST(LevelEditorTest, FileNamesFromLevelNamesStayInTheFolder) {
    EXPECT_EQ(LevelFile::FileNameFor("Rush hour"), "Rush_hour.json");
    // Each dot and slash becomes one underscore, six before "etc" and one after it, so no path
    // separator is left to lead out of the folder.
    EXPECT_EQ(LevelFile::FileNameFor("../../etc/passwd"), "______etc_passwd.json");
    // A name with no usable character falls back to a fixed one instead of a row of underscores.
    EXPECT_EQ(LevelFile::FileNameFor("///"), "level.json");
}

}  // namespace
}  // namespace lotbreak
