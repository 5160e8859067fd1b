/*
 * Starts the built runner program through the shell and checks its exit code and its combined
 * output. Each test writes scripts to the test's folder or feeds them through standard input,
 * where the script name is "-" and errors are reported as "stdin". Every call to Sim is a new
 * process, so only files, such as a store given with --save, carry anything from one run to the
 * next. The later tests use the game's own content in place of the test scenes.
 */
#include <sys/wait.h>

#include <cstdio>

#include "SimFixture.h"
#include "lotbreak/Version.h"

namespace {
// The runner program as a user starts it.
class SimCli : public SimTest {
  protected:
    struct Result {
        int code;
        std::string output;  // standard output and error together
    };
    // The arguments reach the shell unquoted, so the paths in them must not contain spaces. Since
    // popen gives a pipe in one direction only, the input goes through a file that is redirected
    // to the program.
    Result Sim(const std::string& args, const std::string& input = "") {
        std::string command = std::string(LOTBREAK_BIN_DIR) + "/apps/sim/lotbreak-sim " + args + " 2>&1";
        if (!input.empty()) {
            WriteFile("stdin.script", input);
            command += " < " + (dir_ / "stdin.script").string();
        }
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        std::string output;
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
        // Reading to the end comes first, so that the program can't block on a full pipe while
        // pclose waits for it. A program ended by a signal has no exit code and gives -1, which
        // matches none of the expected codes.
        const int status = pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    }
    std::string Content() const { return "--content " + (dir_ / "content").string(); }
};

TEST_F(SimCli, ExitCodesOfTheProgram) {
    WriteScene("Menu", R"([{"name": "Title", "components": [{"type": "Text", "fields": {"text": "Hi"}}]}])");
    WriteFile("scripts/ok.script", "reset\nscene Menu\nprint @Title.Text.text\n");
    WriteFile("scripts/fails.script", "reset\nscene Menu\nexpect @Title.Text.text == \"Bye\"\n");
    WriteFile("scripts/broken.script", "reset\nscene Menu\njump\n");
    const std::string scripts = (dir_ / "scripts").string();
    struct Case {
        std::string args;
        int code;
        std::string output;
    };
    const std::vector<Case> cases{
        {Content() + " " + scripts + "/ok.script", 0, "@Title.Text.text = \"Hi\"\n"},
        {Content() + " " + scripts + "/fails.script", 1,
         scripts + "/fails.script:3: expected @Title.Text.text == \"Bye\", actual \"Hi\"\n"},
        {Content() + " " + scripts + "/broken.script", 2,
         scripts + "/broken.script:3: error: unknown command \"jump\"\n"},
        {Content() + " " + scripts + "/absent.script", 2, "cannot read the script"},
        {"--content " + scripts + "/nowhere " + scripts + "/ok.script", 2, "does not exist"},
        {"--seed x " + scripts + "/ok.script", 2, ""},
        {"", 2, ""},
    };
    for (const auto& c : cases) {
        Result r = Sim(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        // Output is compared whole for codes 0 and 1 and wherever the expected text holds a line
        // break. Otherwise a part is enough, and an empty text leaves just the code to check.
        if (c.code == 0 || c.code == 1 || c.output.find('\n') != std::string::npos)
            EXPECT_EQ(r.output, c.output) << c.args;
        else
            EXPECT_NE(r.output.find(c.output), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST_F(SimCli, ReadsStandardInputAndKeepsAStoreFileAcrossRuns) {
    const std::string save = "--save " + (dir_ / "prefs.sqlite").string();
    Result first = Sim(save + " -", "reset\npref coins = 250\n");
    ASSERT_EQ(first.code, 0) << first.output;
    // No reset: the run goes on from what the store file holds.
    Result second = Sim(save + " --seed 5 -", "print prefs.coins\nexpect log has \"Random seed 5\"\n");
    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_EQ(second.output, "prefs.coins = 250\n");
    // The default store is in memory.
    Result third = Sim("-", "print prefs.coins\n");
    EXPECT_EQ(third.output, "prefs.coins = null\n");
}

TEST_F(SimCli, AScriptsResetNeverEmptiesASaveThatHeldDataBeforeTheRun) {
    const std::string save = "--save " + (dir_ / "prefs.sqlite").string();
    // The run that creates the file may reset it as often as it likes.
    Result created = Sim(save + " -", "reset\npref coins = 250\nreset\npref coins = 300\n");
    ASSERT_EQ(created.code, 0) << created.output;
    // A later run finds a save there (as it would the player's): its reset is refused, nothing erased.
    Result refused = Sim(save + " -", "pref coins = 400\nreset\npref coins = 1\n");
    EXPECT_EQ(refused.code, 2) << refused.output;
    EXPECT_NE(refused.output.find("stdin:2: error: reset: refused: " + (dir_ / "prefs.sqlite").string() +
                                  " held saved data before this run"),
              std::string::npos)
        << refused.output;
    Result kept = Sim(save + " -", "print prefs.coins\n");
    EXPECT_EQ(kept.output, "prefs.coins = 400\n");
}

TEST_F(SimCli, PrintsItsVersion) {
    Result r = Sim("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.output, std::string("lotbreak-sim ") + lotbreak::kVersion + "\n");
}
}  // namespace

namespace {
TEST_F(SimCli, OptionsBeforeTheBotWordApplyToTheBot) {
    const std::string game = "--content " + std::string(LOTBREAK_DEFAULT_CONTENT);
    // The same options are given before and after the bot word, and both orders must play through
    // to level 2.
    for (const std::string& args :
         {game + " --seed 3 bot --levels 2", "bot --levels 2 " + game + " --seed 3"}) {
        Result r = Sim(args);
        EXPECT_EQ(r.code, 0) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("{\"level\":2,"), std::string::npos) << args << "\n" << r.output;
    }
    Result missing = Sim("--content " + (dir_ / "nowhere").string() + " bot --levels 1");
    EXPECT_EQ(missing.code, 2) << missing.output;
    EXPECT_NE(missing.output.find("does not exist"), std::string::npos) << missing.output;
}
}  // namespace

namespace {
// With the game's content: a finger cannot reach the level screen's controls under the settings
// screen, nor anything of the game while the home interstitial is on screen.
TEST_F(SimCli, TheGamesScreensAndAdsTakeTheInputOverWhatLiesBehind) {
    const std::string game = "--content " + std::string(LOTBREAK_DEFAULT_CONTENT) + " -";
    const std::string level = "reset\npref currentLevelIndex = 5\nscene Game\nwait 1\n";
    Result settings = Sim(game, level + "click settingsButton\nclick OnClickHomeButton\n");
    EXPECT_EQ(settings.code, 2) << settings.output;
    EXPECT_NE(settings.output.find("stdin:6: error: click OnClickHomeButton: a finger cannot press "
                                   "\"OnClickHomeButton\": covered by \"settingsScreen\""),
              std::string::npos)
        << settings.output;
    Result ad =
        Sim(game, level + "click OnClickHomeButton\nexpect ads.showing == \"interstitial\"\ntap Car_1\n");
    EXPECT_EQ(ad.code, 2) << ad.output;
    EXPECT_NE(ad.output.find("stdin:7: error: tap Car_1: a full-screen interstitial ad (MAX) is on screen"),
              std::string::npos)
        << ad.output;
}
}  // namespace
