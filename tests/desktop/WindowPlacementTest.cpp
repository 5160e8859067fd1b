/*
 * Checks how the desktop window gets its rectangle, using display areas given as plain numbers, so
 * no real monitor is involved. Fit derives the largest portrait window for one usable area. Choose
 * keeps or adjusts a remembered rectangle against the list of displays and falls back to Fit,
 * while Save and Load carry that rectangle between runs through a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "apps/desktop/WindowPlacement.h"

namespace {
using lotbreak::WindowPlacement;
using Rect = WindowPlacement::Rect;

TEST(WindowPlacementTest, FitsTheLargestPortraitWindowIntoTheUsableArea) {
    struct Case {
        const char* display;
        Rect usable, expected;
    };
    // The laptop row shows the sum: 740 less 40 for the title bar leaves a height of 700, 700 * 9
    // / 16 rounds down to a width of 393, x is (1366 - 393) / 2 = 486 and y is 28 + 40 = 68.
    const std::vector<Case> cases = {
        // A laptop with a 28 px panel: the window no longer starts above the screen.
        {"1366x768 laptop", {0, 28, 1366, 740}, {486, 68, 393, 700}},
        {"1920x1080 desktop with a bottom dock", {0, 0, 1920, 1032}, {681, 40, 558, 992}},
        {"a 4K screen", {0, 0, 3840, 2160}, {1324, 40, 1192, 2120}},
        {"800x1280 portrait tablet", {0, 0, 800, 1280}, {51, 40, 697, 1240}},
        {"a second monitor to the right", {1920, 0, 1280, 1024}, {2283, 40, 553, 984}},
        // Narrower than 9:16 of its height: the width decides.
        {"a tall narrow area", {0, 0, 400, 1400}, {0, 40 + (1360 - 711) / 2, 400, 711}},
    };
    for (const auto& c : cases) {
        Rect r = WindowPlacement::Fit(c.usable);
        EXPECT_EQ(r, c.expected) << c.display << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        // The rectangle leaves out the title bar, which sits above it, so the bar is added to the
        // height here and taken off y below.
        EXPECT_LE(r.h + WindowPlacement::kTitleBar, c.usable.h) << c.display;
        EXPECT_LE(r.w, c.usable.w) << c.display;
        EXPECT_GE(r.x, c.usable.x) << c.display;
        EXPECT_GE(r.y - WindowPlacement::kTitleBar, c.usable.y) << c.display;
        EXPECT_LE(r.x + r.w, c.usable.x + c.usable.w) << c.display;
        EXPECT_LE(r.y + r.h, c.usable.y + c.usable.h) << c.display;
    }
}

TEST(WindowPlacementTest, KeepsARememberedWindowOnlyWhereItStillFits) {
    const std::vector<Rect> laptop = {{0, 28, 1366, 740}};
    const std::vector<Rect> twoScreens = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        std::optional<Rect> remembered;
        std::vector<Rect> displays;
        Rect expected;
    };
    // In the big-screen row x and the width still fit the laptop (700 + 600 is under 1366), so
    // only the height shrinks to 700 and y moves down to 68. A window that lies wholly off the
    // displays, or is too small, is dropped for a fresh Fit.
    const std::vector<Case> cases = {
        {"nothing remembered", std::nullopt, laptop, WindowPlacement::Fit(laptop[0])},
        {"fits as it was", Rect{100, 100, 400, 600}, laptop, {100, 100, 400, 600}},
        {"left on a big screen, now on the laptop", Rect{700, 40, 600, 1000}, laptop, {700, 68, 600, 700}},
        {"on the second screen", Rect{2000, 60, 500, 880}, twoScreens, {2000, 60, 500, 880}},
        {"second screen unplugged", Rect{2000, 60, 500, 880}, laptop, WindowPlacement::Fit(laptop[0])},
        {"smaller than the window may be", Rect{10, 50, 20, 30}, laptop, WindowPlacement::Fit(laptop[0])},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowPlacement::Choose(c.remembered, c.displays), c.expected) << c.what;
}

TEST(WindowPlacementTest, RemembersAcrossRunsAndIgnoresABadFile) {
    auto dir = std::filesystem::temp_directory_path() / ("lotbreak-placement-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string file = (dir / "state" / "window.json").string();
    EXPECT_FALSE(WindowPlacement::Load(file).has_value());
    // The "state" folder does not exist yet, so Save has to create it.
    ASSERT_TRUE(WindowPlacement::Save(file, {12, 34, 500, 900}));
    EXPECT_EQ(WindowPlacement::Load(file), (Rect{12, 34, 500, 900}));
    // In order: empty, cut short, not an object, a field of the wrong type, a missing field, and a
    // number far too large for a coordinate.
    for (const char* bad : {"", "{", "[1,2]", R"({"x":1,"y":2,"w":"wide","h":4})", R"({"x":1,"y":2,"w":3})",
                            R"({"x":1e30,"y":2,"w":3,"h":4})"}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(file, std::ios::trunc) << bad;
        EXPECT_FALSE(WindowPlacement::Load(file).has_value()) << bad;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
