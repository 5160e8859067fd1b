#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LevelFixtures.h"
#include "engine/SettingsStore.h"
#include "levelkit/GameLevelCheck.h"
#include "levelkit/LevelChecker.h"

namespace lotbreak {
namespace {

using test::Car;
using test::Level;
using RT = RouteType;

// Plays a fixture in the game's level scene (written to a file, as the game reads templates).
class GameLevelCheckTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { engine::SettingsStore::Open(":memory:"); }
    std::vector<LevelFault> Play(const LevelTemplate& level) {
        const auto file = std::filesystem::temp_directory_path() /
                          ("lotbreak_level_" + std::to_string(::getpid()) + ".json");
        std::ofstream(file) << FormatLevelJson(LevelTemplateToJson(level));
        auto faults = GameLevelCheck().Check(file.string(), level);
        std::filesystem::remove(file);
        return faults;
    }
    static std::string Describe(const std::vector<LevelFault>& faults) {
        std::string out;
        for (const auto& f : faults) out += "  " + f.object + ": " + f.reason + "\n";
        return out;
    }
};

TEST_F(GameLevelCheckTest, NeedsTheLevelScene) {
    std::string why;
    ASSERT_TRUE(GameLevelCheck::Available(why)) << why;
}

// A meets B off B's centre and pushes it into C, from which B bounces back onto A: A must not take that
// second touch for a second crash (it would then put B back where the push left it).
TEST_F(GameLevelCheckTest, CrashedAndHitCarsComeBack) {
    const auto faults = Play(Level(
        {Car("A", -1.875, -0.625, 0, RT::Forward, {{-1.875, 8.25}, {-1.875, 30}}),
         Car("B", -1.25, 3.75, 90, RT::Forward, {{6.5, 3.75}, {30, 3.75}}),
         Car("C", -1.875, 5.625, 180, RT::ReverseLeft, {{-1.875, 5.925}, {-1.875, 8.25}, {30, 8.25}})}));
    EXPECT_TRUE(faults.empty()) << Describe(faults);
}

TEST_F(GameLevelCheckTest, ReportsABlockedCarThatDrivesOff) {
    // B stands on the line of A's first leg past A's corner: the game calls A blocked, A never meets B.
    const auto faults = Play(Level(
        {Car("A", 0, 0, 0, RT::Right, {{0, 5}, {30, 5}}), Car("B", 0, 7.5, 0, RT::Forward, {{0, 30}})}));
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults[0].object, "A");
    EXPECT_NE(faults[0].reason.find("tapped while blocked, it drives off the board"), std::string::npos)
        << Describe(faults);
}

TEST_F(GameLevelCheckTest, ReportsALevelTappingCannotWin) {
    const auto faults = Play(Level({Car("A", 0, -2, 0, RT::Forward, {{0, 9}, {0, 30}}),
                                    Car("B", 0, 2, 180, RT::Forward, {{0, -9}, {0, -30}})}));
    bool found = false;
    for (const auto& f : faults)
        found = found || f.reason.find("does not win it (stuck)") != std::string::npos;
    EXPECT_TRUE(found) << Describe(faults);
}

}  // namespace
}  // namespace lotbreak

namespace lotbreak {
namespace {

// The checker keeps every level inside the rectangle the level scene's camera frames between the
// controls; the two must not drift apart.
TEST(LevelFrame, TheCheckerFramesWhatTheLevelSceneFrames) {
    std::ifstream in(std::filesystem::path(LOTBREAK_DEFAULT_CONTENT) / "scenes" / "Game.json");
    ASSERT_TRUE(in);
    const Json scene = Json::parse(in);
    const Json* half = nullptr;
    for (const auto& object : scene["objects"])
        if (object.contains("components"))
            for (const auto& c : object["components"])
                if (c.value("type", "") == "LotFraming") half = &c["fields"]["lotHalfSize"];
    ASSERT_NE(half, nullptr) << "no LotFraming in the level scene";
    EXPECT_DOUBLE_EQ((*half)[0].get<double>(), CheckSettings{}.frameHalf.x);
    EXPECT_DOUBLE_EQ((*half)[1].get<double>(), CheckSettings{}.frameHalf.y);
}

}  // namespace
}  // namespace lotbreak
