/*
 * Starts the built window program through the shell and judges it from outside: by its exit code,
 * its captured output and the pictures it writes. The fixture gives each test an empty temporary
 * folder and sets SDL's drivers in the environment, which the child process inherits. A test
 * usually writes a script into that folder, passes it to Run, then reads Output or inspects a PNG.
 * Run overwrites the same output file, so Output shows the latest run only.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "lotbreak/Version.h"

namespace {
namespace fs = std::filesystem;

// Runs the real window program headless (dummy video driver, software rendering) and reads back
// the picture it wrote.
class WindowSmokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lotbreak-window-" + std::to_string(::getpid()));
        // The name depends only on the process id, so leftovers under the same name are cleared
        // before the folder is made.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The last argument replaces a value already set, so a developer's own SDL settings cannot
        // open a real window here.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
    }
    void TearDown() override { fs::remove_all(dir); }

    // With the small content folder here, or with the game's own content.
    int Run(const std::string& args, bool gameContent = false) {
        // With gameContent the option is left out and the program finds its content by itself.
        std::string content =
            gameContent ? "" : std::string(" --content '") + LOTBREAK_TEST_DIR + "/content'";
        // The paths are quoted for the shell, while args goes in as it is, so it can hold several
        // options. The error stream is redirected after the output, which puts both into out.txt.
        std::string cmd = std::string("'") + LOTBREAK_WINDOW + "'" + content + " " + args + " > '" +
                          (dir / "out.txt").string() + "' 2>&1";
        int status = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code, so it has to be unpacked. A -1
        // means the shell did not exit normally and matches none of the codes the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() {
        std::ifstream in(dir / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Width, height and the number of distinct colours of a PNG (0, 0, 0 when unreadable).
    static void Inspect(const fs::path& png, int& w, int& h, size_t& colours) {
        // Zeroed first, so both early returns below leave the caller with 0, 0, 0.
        w = h = 0;
        colours = 0;
        SDL_Surface* raw = IMG_Load(png.c_str());
        if (!raw) return;
        // Whatever the PNG's own format, each pixel becomes one 32-bit value that can be compared
        // as a colour. The result is a new surface, so the raw one is freed at once.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        if (!s) return;
        w = s->w;
        h = s->h;
        std::set<Uint32> seen;
        // Looks at every second pixel of every second row. The count is therefore a lower bound,
        // which is enough for the tests' "more than 40".
        for (int y = 0; y < s->h; y += 2) {
            // Rows lie pitch bytes apart, which can be more than the width times four, so the step
            // is made in bytes before the cast.
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; x += 2) seen.insert(row[x]);
        }
        colours = seen.size();
        SDL_FreeSurface(s);
    }
    fs::path dir;
};

TEST_F(WindowSmokeTest, AScriptedRunThatTapsACarWritesAPictureOfTheWindow) {
    // The unnamed stream closes at the end of the statement, so the script is complete before the
    // program starts.
    std::ofstream(dir / "smoke.script") << "scene Game\n"
                                           "tap Car_1\n"
                                           "frames 20\n"
                                           "shot shot.png\n"
                                           "expect scene == \"Game\"\n";
    ASSERT_EQ(Run("--script '" + (dir / "smoke.script").string() + "'"), 0) << Output();
    int w, h;
    size_t colours;
    // The script gives a bare file name and the picture is looked for beside the script, not in
    // the folder the test runs from.
    Inspect(dir / "shot.png", w, h, colours);
    // No --size was passed, so 540 x 960 is the default the window must come up with.
    EXPECT_EQ(w, 540) << Output();
    EXPECT_EQ(h, 960);
    // Asphalt, bays, four cars with glass and lights, the text: far more than a blank frame's colour.
    EXPECT_GT(colours, 40u);
}

TEST_F(WindowSmokeTest, TheGameStartsUpAndItsFirstCarDrivesOffWhenTapped) {
    std::ofstream(dir / "game.script") << "scene Game\n"
                                          "wait 1\n"
                                          "tap Car_1\n"
                                          "wait 0.1\n"
                                          "shot game.png\n"
                                          "expect @Car_1.Vehicle.canMove == true\n";
    // Runs on the game's own content. The script ends with an expectation, so exit code 0 also
    // confirms that the car could move.
    ASSERT_EQ(Run("--script '" + (dir / "game.script").string() + "'", true), 0) << Output();
    int w, h;
    size_t colours;
    Inspect(dir / "game.png", w, h, colours);
    EXPECT_EQ(w, 540) << Output();
    EXPECT_EQ(h, 960);
    EXPECT_GT(colours, 40u);
}

TEST_F(WindowSmokeTest, AScreenshotRunRendersItsFramesAtTheRequestedSize) {
    ASSERT_EQ(Run("--size 360x640 --frames 5 --screenshot '" + (dir / "small.png").string() + "'"), 0)
        << Output();
    int w, h;
    size_t colours;
    Inspect(dir / "small.png", w, h, colours);
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);
    EXPECT_GT(colours, 40u);
}

TEST_F(WindowSmokeTest, AFailedExpectationEndsTheWindowWithTheRunnersCode) {
    std::ofstream(dir / "fail.script") << "scene Game\nexpect scene == \"MainMenu\"\n";
    // A failed expectation gives 1, which sets it apart from the 2 of a usage error.
    EXPECT_EQ(Run("--script '" + (dir / "fail.script").string() + "'"), 1) << Output();
    EXPECT_NE(Output().find("MainMenu"), std::string::npos);
}

TEST_F(WindowSmokeTest, TheLogIsQuietUnlessAskedFor) {
    // Starts with a space so that it can follow another option directly.
    const std::string shot = " --frames 3 --screenshot '" + (dir / "q.png").string() + "'";
    ASSERT_EQ(Run(shot), 0) << Output();
    EXPECT_EQ(Output().find("[debug]"), std::string::npos) << Output();
    EXPECT_EQ(Output().find("[info]"), std::string::npos) << Output();
    // Shows that the log text does appear when asked for; otherwise the two absence checks above
    // would prove little.
    ASSERT_EQ(Run("-v" + shot), 0) << Output();
    EXPECT_NE(Output().find("[info] Random seed"), std::string::npos) << Output();
    ASSERT_EQ(Run("--log-level error" + shot), 0) << Output();
    EXPECT_EQ(Output().find("[warning]"), std::string::npos) << Output();
}

TEST_F(WindowSmokeTest, UsageErrorsExitTwoAndTheVersionPrints) {
    // The option is there but its value is missing.
    EXPECT_EQ(Run("--frames"), 2) << Output();
    EXPECT_NE(Output().find("Run with --help"), std::string::npos) << Output();
    EXPECT_EQ(Run("--fullscreen --wat"), 2) << Output();
    EXPECT_EQ(Run("--version"), 0);
    // Compared whole, with both streams captured, so an extra log line would fail the test.
    EXPECT_EQ(Output(), std::string("lotbreak ") + lotbreak::kVersion + "\n");
}

TEST_F(WindowSmokeTest, AScriptNeverWipesASaveItFoundAndResetKeepsTheCommandLinesStandIns) {
    const std::string save = " --save '" + (dir / "prefs.sqlite").string() + "'";
    std::ofstream(dir / "write.script") << "pref coins = 777\n";
    std::ofstream(dir / "wipe.script") << "reset\n";
    std::ofstream(dir / "check.script") << "expect prefs.coins == 777\n";
    // Three separate processes share one save file. The first stores 777, the second is refused
    // its reset with code 2 because the file already held data, and the third still reads 777.
    ASSERT_EQ(Run(save + " --script '" + (dir / "write.script").string() + "'"), 0) << Output();
    EXPECT_EQ(Run(save + " --script '" + (dir / "wipe.script").string() + "'"), 2) << Output();
    EXPECT_NE(Output().find("held saved data before this run"), std::string::npos) << Output();
    EXPECT_EQ(Run(save + " --script '" + (dir / "check.script").string() + "'"), 0) << Output();

    // The options --ads nofill and --offline make both values false. A plain reset and a reset
    // with a number must each return to those values, not to the program's defaults.
    std::ofstream(dir / "baseline.script") << "reset\nexpect standins.fill == false\n"
                                              "expect standins.online == false\nreset 4\n"
                                              "expect standins.fill == false\n";
    EXPECT_EQ(Run("--ads nofill --offline --script '" + (dir / "baseline.script").string() + "'"), 0)
        << Output();
}

TEST_F(WindowSmokeTest, WithoutAHomeItSaysSoAndWritesNothingIntoTheWorkingFolder) {
    // The program starts in this empty folder while its output goes to the parent, so anything
    // found here afterwards was written by the program.
    fs::create_directories(dir / "cwd");
    // SDL turns the TERM signal into a quit, so the session ends as if the window were closed.
    std::string cmd =
        "cd '" + (dir / "cwd").string() +
        "' && env -u HOME -u XDG_DATA_HOME -u XDG_STATE_HOME timeout --preserve-status -s TERM 3 '" +
        LOTBREAK_WINDOW + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    // With --preserve-status, timeout hands back the program's own exit code after the signal
    // instead of its own 124, so the check for 0 really tests a normal end.
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Output();
    EXPECT_NE(Output().find("progress is kept in memory only"), std::string::npos) << Output();
    EXPECT_NE(Output().find("analytics events are kept in memory only"), std::string::npos) << Output();
    EXPECT_TRUE(fs::is_empty(dir / "cwd")) << "something was written into the working folder";
}

}  // namespace
