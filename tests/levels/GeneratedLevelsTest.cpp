/*
 * Checks what the level generator produces and what the level files under the default content
 * folder look like as a series. The generator tests build levels in memory and compare them as
 * formatted JSON text. The shipped-level tests share static vectors that the suite setup fills
 * once, reading numbered files from 1 until one is missing and storing two measured figures for
 * every level read. The tests only read those vectors, in which level n sits at index n - 1, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "levelkit/DifficultyModel.h"
#include "levelkit/LevelGenerator.h"
#include "levelkit/LevelSolver.h"

namespace lotbreak {
namespace {

// Levels are compared through the text that would be written to a file, so a difference in
// whatever the format writes shows up.
std::string Text(const LevelTemplate& level) {
    return FormatLevelJson(LevelTemplateToJson(level));
}

TEST(LevelGenerator, SameSeedSameLevels) {
    const auto a = LevelGenerator(7).Generate(12), b = LevelGenerator(7).Generate(12);
    const auto c = LevelGenerator(8).Generate(12);
    // Two nameless, empty results would also compare equal below, so a real level is demanded
    // first.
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
    // Formatting the parsed level again must give the same text, which shows that reading drops or
    // alters nothing the format writes.
    EXPECT_EQ(Text(*back), Text(g.level));
}

// Far past the shipped levels the generator still makes levels that pass the checker.
TEST(LevelGenerator, ScalesToLevelOneThousand) {
    for (int n : {640, 1000}) {
        const auto g = LevelGenerator(1).Generate(n);
        ASSERT_FALSE(g.level.name.empty()) << "level " << n;
        EXPECT_TRUE(LevelChecker().Check(g.level).empty()) << "level " << n;
        EXPECT_GE(g.level.vehicles.size(), 24u);
    }
}

// The shipped levels: how difficulty grows over the level numbers.
class ShippedLevels : public ::testing::Test {
  protected:
    // The first missing number ends the loop, so a gap in the numbering hides every later file;
    // the count check in the first test notices when fewer than 300 remain. A failed assertion
    // leaves this function with only the levels before it loaded.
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
            const Difficulty d = DifficultyModel().Measure(*level);
            wrong_.push_back(d.wrongTaps);
            rounds_.push_back(d.rounds);
        }
    }
    // Takes a level number, not an index: Cars(1) reads levels_[0]. The number is not checked
    // against the size.
    static int Cars(int n) { return static_cast<int>(levels_[n - 1].vehicles.size()); }
    // Mean over levels from..to.
    static double Wrong(int from, int to) { return Mean(wrong_, from, to); }
    static double Rounds(int from, int to) { return Mean(rounds_, from, to); }
    // Both ends count, so levels 12 to 20 are nine values, read from indices 11 to 19. The range
    // must not be empty and must end within the vector.
    static double Mean(const std::vector<double>& v, int from, int to) {
        double sum = 0;
        for (int n = from; n <= to; ++n) sum += v[n - 1];
        return sum / (to - from + 1);
    }
    // The three vectors are filled in step, so one index means the same level in each.
    static inline std::vector<LevelTemplate> levels_;
    static inline std::vector<double> wrong_, rounds_;
};

TEST_F(ShippedLevels, ThreeHundredGrowingFromThreeToThirtyCars) {
    ASSERT_GE(levels_.size(), 300u);
    EXPECT_EQ(Cars(1), 3);
    EXPECT_GE(Cars(100), 30);
    EXPECT_LT(Cars(10), Cars(50));
    EXPECT_LT(Cars(50), Cars(90));
    // Later levels grow deeper, not wider: more rounds of taps on a full lot.
    EXPECT_GT(Rounds(201, 300), Rounds(91, 100));
}

// The difficulty curve on the look-ahead player's expected crashes: about 1 at 12-20, 3-5 at 30-60,
// 6-8 later, boss levels above both neighbours (the one after is a breather), no jumps between
// neighbours.
TEST_F(ShippedLevels, FollowTheDifficultyCurve) {
    EXPECT_GE(Wrong(12, 20), 0.5);
    EXPECT_LE(Wrong(12, 20), 1.5);
    EXPECT_GE(Wrong(30, 60), 3.0);
    EXPECT_LE(Wrong(30, 60), 5.0);
    // Windows of ten levels, from 101-110 to 291-300, so a dip cannot hide in one long average.
    for (int from = 101; from <= 291; from += 10) {
        EXPECT_GE(Wrong(from, from + 9), 5.5) << from;
        EXPECT_LE(Wrong(from, from + 9), 8.5) << from;
    }
    double lateBosses = 0;
    int lateCount = 0;
    // Boss levels are every sixth from 11 on: 11, 17, 23 and so on to 299. The bound is on n + 1
    // because the level after the boss is read too, as wrong_[n].
    for (int n = 11; n + 1 <= 300; n += 6) {
        EXPECT_GT(wrong_[n - 1], wrong_[n - 2]) << "boss level " << n;
        EXPECT_GT(wrong_[n - 1], wrong_[n]) << "boss level " << n;
        // The first boss level to get here is 65, the last 299, which makes 40 values for the mean
        // below.
        if (n >= 60) {
            EXPECT_GE(wrong_[n - 1], 7.0) << "boss level " << n;
            lateBosses += wrong_[n - 1];
            ++lateCount;
        }
    }
    EXPECT_GE(lateBosses / lateCount, 8.0);
    EXPECT_LE(lateBosses / lateCount, 9.0);
    // Starts at 12, which is compared with 11, and limits the step both up and down.
    for (int n = 12; n <= 300; ++n) EXPECT_LE(std::abs(wrong_[n - 1] - wrong_[n - 2]), 3.5) << "level " << n;
}

TEST_F(ShippedLevels, SignalsFromFifteenWalkersFromTwentyFive) {
    std::set<RouteType> types;
    // Zero means not found yet, which works because level numbers start at 1.
    int firstSignal = 0, firstWalker = 0;
    for (int n = 1; n <= 300; ++n) {
        for (const auto& v : levels_[n - 1].vehicles) types.insert(v.directionType);
        if (!firstSignal && !levels_[n - 1].trafficSignals.empty()) firstSignal = n;
        if (!firstWalker && !levels_[n - 1].pedestrians.empty()) firstWalker = n;
    }
    EXPECT_EQ(types.size(), 5u);
    EXPECT_EQ(firstSignal, LevelGenerator::kFirstSignalLevel);
    EXPECT_EQ(firstWalker, LevelGenerator::kFirstWalkerLevel);
}

// One idea per teaching level, each car of levels 1-4 with its hand, on a small board in the middle.
TEST_F(ShippedLevels, TeachingLevelsAreCompactWithAHandForEachNewIdea) {
    const std::vector<std::set<RouteType>> ideas = {
        {RouteType::Forward},
        {RouteType::Forward},
        {RouteType::Forward, RouteType::Right, RouteType::Left},
        {RouteType::Forward, RouteType::ReverseRight, RouteType::ReverseLeft}};
    // Levels 5 to 8 must be compact too but show no hand; the list of ideas covers levels 1 to 4
    // only, hence the guard before it is indexed.
    for (int n = 1; n <= 8; ++n) {
        glm::dvec3 sum{0.0};
        std::set<RouteType> types;
        for (const auto& v : levels_[n - 1].vehicles) {
            EXPECT_EQ(v.tutorial.has_value(), n <= 4) << "level " << n << " " << v.name;
            EXPECT_LE(std::abs(v.position.x), 3.75) << "level " << n << " " << v.name;
            EXPECT_LE(std::abs(v.position.z), 5.0) << "level " << n << " " << v.name;
            sum += v.position;
            types.insert(v.directionType);
        }
        const glm::dvec3 centre = sum / static_cast<double>(Cars(n));
        EXPECT_LT(std::hypot(centre.x, centre.z), 2.0) << "level " << n;
        if (n <= 4) {
            EXPECT_EQ(types, ideas[n - 1]) << "level " << n;
        }
    }
    // Sideways cars come in at level 2.
    bool across = false;
    // Yaws of 0 and 180 leave no remainder, while 90 and 270 leave 90 and count as sideways.
    for (const auto& v : levels_[1].vehicles) across = across || std::fmod(v.yaw, 180.0) != 0.0;
    EXPECT_TRUE(across);
    for (int n = 9; n <= 300; ++n)
        for (const auto& v : levels_[n - 1].vehicles) EXPECT_FALSE(v.tutorial) << "level " << n;
}

// No two levels share most of their cars (same place, heading and route type).
TEST_F(ShippedLevels, NoNearDuplicateLayouts) {
    std::vector<std::set<std::string>> layouts;
    for (const auto& level : levels_) {
        std::set<std::string> cars;
        for (const auto& v : level.vehicles) {
            char key[96];
            // The car's name is left out of the key, so renaming or reordering cars does not make
            // a copied layout look new. Positions are compared to three decimals.
            std::snprintf(key, sizeof key, "%.3f %.3f %.0f %d", v.position.x, v.position.z, v.yaw,
                          static_cast<int>(v.directionType));
            cars.insert(key);
        }
        layouts.push_back(cars);
    }
    // Each pair is compared once, against the larger of the two levels. For 30 and 25 cars the
    // limit is 24: 23 shared cars pass, 25 fail.
    for (size_t a = 0; a < layouts.size(); ++a)
        for (size_t b = a + 1; b < layouts.size(); ++b) {
            size_t shared = 0;
            for (const auto& k : layouts[a]) shared += layouts[b].count(k);
            EXPECT_LT(shared, 0.8 * std::max(layouts[a].size(), layouts[b].size()))
                << "levels " << a + 1 << " and " << b + 1;
        }
}

}  // namespace
}  // namespace lotbreak
