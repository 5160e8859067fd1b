#include <gtest/gtest.h>

#include "apps/desktop/Options.h"

namespace {
using lotbreak::Options;

TEST(OptionsTest, ReadsEveryOption) {
    Options o;
    std::string error;
    ASSERT_TRUE(Options::Parse(
        {"--save", "p.sqlite", "--content", "c", "--seed", "42", "--remote", "r.json", "--offline", "--ads",
         "nofill", "--dev", "--screenshot", "s.png", "--frames", "90", "--size", "600x1000"},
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
    EXPECT_EQ(o.width, 600);
    EXPECT_EQ(o.height, 1000);
}

TEST(OptionsTest, RejectsBadCommandLinesWithAMessage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--seed", "-1"},   {"--seed", "12x"},
        {"--frames", "0"},  {"--ads", "sometimes"},
        {"--save"},         {"--screenshot", "a.png"},
        {"--frames", "10"}, {"--size", "10x10"},
        {"--wat"},          {"--script", "s", "--screenshot", "a.png", "--frames", "3"},
    };
    for (const auto& args : bad) {
        Options o;
        std::string error;
        EXPECT_FALSE(Options::Parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
