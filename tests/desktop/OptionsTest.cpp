/*
 * Pins down how the desktop program's command line becomes an Options value. Each case hands
 * Options::Parse a list of arguments, an Options to fill and an error string. A true result goes
 * with filled fields, a false one with a message in the error string. The cases run from a line
 * full of options and an empty one to the log threshold, the two options that print, and a table
 * of lines to refuse.
 */
#include <gtest/gtest.h>

#include "apps/desktop/Options.h"
#include "lotbreak/Version.h"

namespace {
using lotbreak::Options;

TEST(OptionsTest, ReadsEveryOption) {
    Options o;
    std::string error;
    // --screenshot and --frames stand together here because either one alone is refused, as the
    // table of bad lines further down shows.
    ASSERT_TRUE(Options::Parse(
        {"--save",   "p.sqlite",  "--content", "c",        "--seed",       "42",           "--remote",
         "r.json",   "--offline", "--ads",     "nofill",   "--dev",        "--screenshot", "s.png",
         "--frames", "90",        "--size",    "600x1000", "--fullscreen", "--log-level",  "info"},
        o, error))
        << error;
    EXPECT_EQ(o.save, "p.sqlite");
    EXPECT_EQ(o.content, "c");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.remote, "r.json");
    EXPECT_TRUE(o.offline);
    EXPECT_EQ(o.adsFill, false);
    EXPECT_TRUE(o.dev);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.frames, 90);
    // One argument fills two fields: "600x1000" is split at the x into width 600 and height 1000.
    EXPECT_EQ(o.width, 600);
    EXPECT_EQ(o.height, 1000);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.logLevel, engine::LogLevel::Info);
    EXPECT_TRUE(o.printAndExit.empty());
}

TEST(OptionsTest, DefaultsAreAQuietWindowThatFitsTheScreen) {
    Options o;
    std::string error;
    ASSERT_TRUE(Options::Parse({}, o, error)) << error;
    EXPECT_EQ(o.logLevel, engine::LogLevel::Warning);
    // An empty optional, not a number such as 0, marks a size nobody asked for; the seed works the
    // same way.
    EXPECT_FALSE(o.width.has_value());
    EXPECT_FALSE(o.fullscreen);
    EXPECT_FALSE(o.seed.has_value());
}

TEST(OptionsTest, LogThresholdFromLevelOrVerbose) {
    // The word for Warning is the short "warn", and both verbose flags amount to --log-level
    // debug.
    const std::vector<std::pair<std::vector<std::string>, engine::LogLevel>> cases = {
        {{"--log-level", "debug"}, engine::LogLevel::Debug},
        {{"--log-level", "warn"}, engine::LogLevel::Warning},
        {{"--log-level", "error"}, engine::LogLevel::Error},
        {{"-v"}, engine::LogLevel::Debug},
        {{"--verbose"}, engine::LogLevel::Debug},
    };
    for (const auto& [args, level] : cases) {
        Options o;
        std::string error;
        ASSERT_TRUE(Options::Parse(args, o, error)) << args[0] << ": " << error;
        EXPECT_EQ(o.logLevel, level) << args[0];
    }
}

TEST(OptionsTest, HelpAndVersionPrintInsteadOfRunning) {
    Options help, version;
    std::string error;
    ASSERT_TRUE(Options::Parse({"--help"}, help, error));
    EXPECT_NE(help.printAndExit.find("--fullscreen"), std::string::npos);
    EXPECT_NE(help.printAndExit.find("--log-level"), std::string::npos);
    ASSERT_TRUE(Options::Parse({"--version"}, version, error));
    EXPECT_EQ(version.printAndExit, std::string("lotbreak ") + lotbreak::kVersion + "\n");
}

TEST(OptionsTest, RejectsBadCommandLinesWithAMessage) {
    // "12x" must not pass as 12 with the rest dropped. "10x10" is well formed, yet refused, unlike
    // 600x1000 above. The row with --script has a complete --screenshot and --frames pair and
    // still has to fail.
    const std::vector<std::vector<std::string>> bad = {
        {"--seed", "-1"},
        {"--seed", "12x"},
        {"--frames", "0"},
        {"--ads", "sometimes"},
        {"--save"},
        {"--screenshot", "a.png"},
        {"--frames", "10"},
        {"--size", "10x10"},
        {"--size", "600by800"},
        {"--wat"},
        {"--log-level", "loud"},
        {"--script", "s", "--screenshot", "a.png", "--frames", "3"},
        {"stray"},
    };
    // Each row needs at least one argument, since args[0] labels a failure.
    for (const auto& args : bad) {
        Options o;
        std::string error;
        EXPECT_FALSE(Options::Parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
