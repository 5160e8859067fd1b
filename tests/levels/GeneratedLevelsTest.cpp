#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "levelkit/LevelGenerator.h"
#include "levelkit/LevelSolver.h"

namespace lotbreak {
namespace {

std::string Text(const LevelTemplate& level) {
    return FormatLevelJson(LevelTemplateToJson(level));
}

TEST(LevelGenerator, SameSeedSameLevels) {
    const auto a = LevelGenerator(7).Generate(12), b = LevelGenerator(7).Generate(12);
    const auto c = LevelGenerator(8).Generate(12);
    ASSERT_FALSE(a.level.name.empty());
    EXPECT_EQ(Text(a.level), Text(b.level));
    EXPECT_NE(Text(a.level), Text(c.level));
}

TEST(LevelGenerator, WrittenTemplatesReadBack) {
    const auto g = LevelGenerator(3).Generate(40);
    std::vector<std::string> errors;
    const auto back = ParseLevelTemplate(Json::parse(Text(g.level)), errors);
    ASSERT_TRUE(back) << errors.size();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Text(*back), Text(g.level));
}

// The shipped levels: how difficulty grows over the level numbers.
class ShippedLevels : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (int n = 1;; ++n) {
            std::ifstream in(std::filesystem::path(LOTBREAK_DEFAULT_CONTENT) / "levels" /
                             LevelGenerator::FileName(n));
            if (!in) break;
            std::stringstream text;
            text << in.rdbuf();
            std::vector<std::string> errors;
            auto level = ParseLevelTemplate(Json::parse(text.str()), errors);
            ASSERT_TRUE(level && errors.empty()) << "level " << n;
            levels_.push_back(*level);
        }
    }
    static int Cars(int n) { return static_cast<int>(levels_[n - 1].vehicles.size()); }
    static inline std::vector<LevelTemplate> levels_;
};

TEST_F(ShippedLevels, GrowFromThreeToThirtyCars) {
    ASSERT_GE(levels_.size(), 100u);
    EXPECT_EQ(Cars(1), 3);
    EXPECT_GE(Cars(100), 30);
    EXPECT_LT(Cars(10), Cars(50));
    EXPECT_LT(Cars(50), Cars(90));
}

TEST_F(ShippedLevels, BossLevelsAreANotchHarder) {
    for (int n = 11; n <= 100; n += 6) {
        EXPECT_GT(Cars(n), Cars(n - 1)) << "boss level " << n;
        EXPECT_GT(LevelSolver::Solve(levels_[n - 1]).rounds.size(),
                  LevelSolver::Solve(levels_[n - 2]).rounds.size())
            << "boss level " << n;
    }
}

TEST_F(ShippedLevels, UseEveryRouteTypeSignalsAndWalkers) {
    std::set<RouteType> types;
    int firstSignal = 0, firstWalker = 0;
    for (int n = 1; n <= 100; ++n) {
        for (const auto& v : levels_[n - 1].vehicles) types.insert(v.directionType);
        if (!firstSignal && !levels_[n - 1].trafficSignals.empty()) firstSignal = n;
        if (!firstWalker && !levels_[n - 1].pedestrians.empty()) firstWalker = n;
    }
    EXPECT_EQ(types.size(), 5u);
    EXPECT_GE(firstSignal, 13);
    EXPECT_LE(firstSignal, 17);
    EXPECT_GE(firstWalker, 23);
    EXPECT_LE(firstWalker, 28);
}

TEST_F(ShippedLevels, FirstThreeAreTutorials) {
    for (int n = 1; n <= 3; ++n) {
        int pointers = 0;
        for (const auto& v : levels_[n - 1].vehicles) pointers += v.tutorial.has_value();
        EXPECT_EQ(pointers, Cars(n)) << "level " << n;
    }
    for (int n = 4; n <= 100; ++n)
        for (const auto& v : levels_[n - 1].vehicles) EXPECT_FALSE(v.tutorial) << "level " << n;
}

}  // namespace
}  // namespace lotbreak
