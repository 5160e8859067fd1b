/*
 * Tests the source of opponent names, from reading a text file with one name per line to handing
 * names out in shuffled order. A loaded list is kept as the pool; draws walk through a shuffled
 * copy by index and shuffle again when it is used up. Lines that are not usable names are skipped
 * and logged, and a file that yields none is replaced by built-in names. This state is static, so
 * the fixture resets it around each test and seeds the generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Random.h"
#include "game/events/RandomNameSelector.h"

using lotbreak::RandomNameSelector;

namespace {

// Reduces a name to lower-case letters for comparison, so "O'Shea" becomes "oshea" and "Jean-Luc"
// becomes "jeanluc". The cast to unsigned char matters because std::tolower is undefined for
// negative values.
std::string SortKey(const std::string& name) {
    std::string key;
    for (char c : name)
        if (c != '-' && c != '\'') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

class RandomNameSelectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Log::Clear();
        engine::Random::Seed(1234);
    }
    void TearDown() override { engine::ResetProcessState(); }

    // Writes in binary mode so that "\r\n" and "\n" reach the reader exactly as given on each
    // platform. The stream is a temporary that closes at the end of its statement, so the text is
    // on disk before the path is returned.
    std::string WriteFile(const std::string& name, const std::string& text) {
        auto dir = std::filesystem::temp_directory_path() / "lotbreak-names-test";
        std::filesystem::create_directories(dir);
        auto path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(RandomNameSelectorTest, CommittedPoolHasTheDescribedProperties) {
    const auto& names = RandomNameSelector::GetYourArrayOfNames();
    ASSERT_EQ(names.size(), 2738u);
    EXPECT_EQ(names.front(), "Aaran");
    EXPECT_EQ(names.back(), "Zuriel");

    int hyphens = 0, apostrophes = 0;
    std::set<std::string> keys;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '\'';
        })) << name;
        // Adds 0 or 1 per name, so this counts names with a hyphen and not the hyphens themselves.
        hyphens += name.find('-') != std::string::npos;
        apostrophes += name.find('\'') != std::string::npos;
        // Insertion fails on an equal key, so two names that differ only in case, hyphens or
        // apostrophes also count as repeated.
        EXPECT_TRUE(keys.insert(SortKey(name)).second) << "repeated " << name;
        if (i > 0) {
            EXPECT_LT(SortKey(names[i - 1]), SortKey(name)) << "out of order at " << name;
        }
    }
    EXPECT_EQ(hyphens, 116);
    EXPECT_EQ(apostrophes, 2);
    EXPECT_FALSE(engine::Log::Contains("RandomNameSelector"));  // no line was skipped
}

TEST_F(RandomNameSelectorTest, NamesNeverRepeatUntilThePoolIsUsedUp) {
    const auto& pool = RandomNameSelector::GetYourArrayOfNames();
    const std::set<std::string> all(pool.begin(), pool.end());

    std::vector<std::string> previous;
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string> drawn;
        for (size_t i = 0; i < pool.size(); ++i) drawn.push_back(RandomNameSelector::GetRandomUniqueName());
        // A round makes exactly as many draws as the pool has names. If the drawn set equals the
        // whole pool, each name came up once.
        EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()), all) << "round " << round;
        EXPECT_NE(drawn, pool) << "round " << round << " was not shuffled";
        // `previous` is empty in the first round, so this comparison has weight only in the
        // second.
        EXPECT_NE(drawn, previous) << "round " << round << " repeated the last order";
        previous = drawn;
    }
    // The third round starts afresh at the first draw after the pool was used up twice.
    RandomNameSelector::GetRandomUniqueName();
    EXPECT_EQ(RandomNameSelector::currentIndex, 1);
}

TEST_F(RandomNameSelectorTest, ShuffleIsAPermutationAndFollowsTheSeed) {
    std::vector<std::string> items = {"a", "b", "c", "d", "e", "f", "g", "h"};
    engine::Random::Seed(7);
    auto first = RandomNameSelector::ShuffleArray(items);
    engine::Random::Seed(7);
    // The second call gets the same order only if the first left `items` untouched, so this checks
    // the input as well as the seed.
    EXPECT_EQ(RandomNameSelector::ShuffleArray(items), first);

    auto sorted = first;
    std::sort(sorted.begin(), sorted.end());
    // `items` is already in order, so sorting the shuffled result must give it back if nothing was
    // lost or doubled.
    EXPECT_EQ(sorted, items);
    EXPECT_TRUE(RandomNameSelector::ShuffleArray({}).empty());
    EXPECT_EQ(RandomNameSelector::ShuffleArray({"x"}), std::vector<std::string>{"x"});
}

TEST_F(RandomNameSelectorTest, ResetForgetsTheDrawnRound) {
    RandomNameSelector::GetRandomUniqueName();
    RandomNameSelector::GetRandomUniqueName();
    engine::ResetProcessState();
    EXPECT_EQ(RandomNameSelector::currentIndex, 0);
    EXPECT_TRUE(RandomNameSelector::shuffledNames.empty());
}

TEST_F(RandomNameSelectorTest, UnusableListsFallBackToBuiltInNames) {
    struct Case {
        const char* label;
        const char* text;  // nullptr: no file at all
    };
    // The last case breaks the name rules one at a time: a hyphen at the start, one at the end,
    // digits, a doubled hyphen, and bytes outside the plain letters A to Z.
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"blank lines", "\n  \n\r\n"},
        {"nothing valid", "-Ann\nBob-\n12\nJo--e\nZo\xc3\xab\n"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that an error left by the one before cannot satisfy the
        // checks.
        engine::Log::Clear();
        std::string path =
            c.text ? WriteFile(std::string(c.label) + ".txt", c.text)
                   : (std::filesystem::temp_directory_path() / "lotbreak-no-such-names.txt").string();
        auto names = RandomNameSelector::LoadNames(path);
        EXPECT_EQ(names, RandomNameSelector::FallbackNames()) << c.label;
        ASSERT_FALSE(engine::Log::Lines().empty()) << c.label;
        EXPECT_EQ(engine::Log::Lines().back().level, engine::LogLevel::Error) << c.label;
        EXPECT_NE(engine::Log::Lines().back().text.find(path), std::string::npos) << c.label;
    }
}

TEST_F(RandomNameSelectorTest, ContentFolderWithoutNamesStillHandsOutNames) {
    const std::string root = engine::Content::Root();
    // The folder must change before the first draw, since that draw loads the pool. The root is
    // restored before the checks, yet the fallback list is still returned, because a loaded pool
    // is not read again.
    engine::Content::SetRoot((std::filesystem::temp_directory_path() / "lotbreak-no-content").string());
    std::string first = RandomNameSelector::GetRandomUniqueName();
    engine::Content::SetRoot(root);

    EXPECT_EQ(RandomNameSelector::GetYourArrayOfNames(), RandomNameSelector::FallbackNames());
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(engine::Log::Contains("names.txt: cannot be read"));
}

TEST_F(RandomNameSelectorTest, BadLinesAreSkippedWithTheirLineNumber) {
    std::string path = WriteFile("mixed.txt", "Amy\r\n  Bo  \n\nAmy\nO'Shea\nAl--Bert\nJean-Luc\nR2D2\n");
    auto names = RandomNameSelector::LoadNames(path);
    EXPECT_EQ(names, (std::vector<std::string>{"Amy", "Bo", "O'Shea", "Jean-Luc"}));
    EXPECT_TRUE(engine::Log::Contains(path + ":4: skipped repeated name Amy"));
    EXPECT_TRUE(engine::Log::Contains(path + ":6: skipped"));
    EXPECT_TRUE(engine::Log::Contains(path + ":8: skipped"));
}

}  // namespace
