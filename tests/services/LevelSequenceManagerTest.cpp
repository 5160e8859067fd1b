/*
 * Tests the static rules that decide which level numbers trigger a boss, gift, panel, ad or other
 * event. Each rule is run over levels 1 to 40 and the matching levels are compared with a list,
 * first with the initial tunables and then with changed ones. The tunables and the UserData flags
 * are process-wide, so the state must be reset before each case. Further tests cover extreme
 * values and the survival of a single manager object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/levelflow/LevelSequenceManager.h"
#include "game/playerdata/UserData.h"

using lotbreak::LevelSequenceManager;
using lotbreak::UserData;

namespace {

class LevelSequenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An in-memory store keeps saved settings from reaching the tests or being left behind by
        // them.
        engine::SettingsStore::Open(":memory:");
        engine::ResetProcessState();
    }
    void TearDown() override { engine::ResetProcessState(); }
};

using Rule = std::function<bool(int)>;

struct RuleCase {
    const char* what;
    std::function<void()> setup;  // changes to the initial values
    Rule rule;
    std::vector<int> expectedLevels;  // levels 1..40 for which the rule holds
};

// The upper bound of 40 must match the one in From(), or the open-ended lists would differ in
// length.
std::vector<int> LevelsWhere(const Rule& rule) {
    std::vector<int> out;
    for (int n = 1; n <= 40; ++n)
        if (rule(n)) out.push_back(n);
    return out;
}

std::vector<int> From(int first) {
    std::vector<int> out;
    for (int n = first; n <= 40; ++n) out.push_back(n);
    return out;
}

const Rule boss = &LevelSequenceManager::IsInBossSequence;
const Rule gift = &LevelSequenceManager::IsInGiftSequence;
const Rule race = &LevelSequenceManager::IsInLevelRacePanelSequence;
const Rule ad = &LevelSequenceManager::IsInLevelCompleteAdSequence;

TEST_F(LevelSequenceTest, PredicatesOverLevelNumbers) {
    const auto none = [] {};
    // The boss and gift rules test the distance from a start level: 11, 17, 23 are 0, 6 and 12
    // levels from 11, and the list stops at 35 because 41 is out of the tested range. The ad rule
    // counts from level 1, so a gap of 3 gives 7, 10, 13; level 4 would fit the step but lies
    // below the first ad level.
    const std::vector<RuleCase> cases = {
        {"boss, initial", none, boss, {11, 17, 23, 29, 35}},
        {"boss, gap 0: only the start level", [] { LevelSequenceManager::bossLevelGap = 0; }, boss, {11}},
        {"boss, gap -1: every level from the start", [] { LevelSequenceManager::bossLevelGap = -1; }, boss,
         From(11)},
        {"boss, gap -6 acts as 6",
         [] { LevelSequenceManager::bossLevelGap = -6; },
         boss,
         {11, 17, 23, 29, 35}},
        {"gift, initial", none, gift, {14, 26, 38}},
        {"gift, gap 0", [] { LevelSequenceManager::giftLevelGap = 0; }, gift, {14}},
        {"league, initial", none, &LevelSequenceManager::IsInTrophyLeagueSequence, From(14)},
        {"league panel, initial", none, &LevelSequenceManager::IsInTrophyLeaguePanelSequence, {13}},
        {"rate us, initial", none, &LevelSequenceManager::IsInRateUsSequence, {7}},
        {"free pack, initial", none, &LevelSequenceManager::IsInShopFreePackSequence, From(8)},
        {"multiplier, initial", none, &LevelSequenceManager::IsInTrophyMultiplierSequence, From(19)},
        {"multiplier while one runs",
         [] { UserData::isTrophyMultiplierOn = true; },
         &LevelSequenceManager::IsInTrophyMultiplierSequence,
         {}},
        {"race panel, initial", none, race, {5, 10, 15, 20, 25, 30, 35, 40}},
        // The race rule takes the remainder of the level number, not of its distance from the start.
        {"race panel, start 7",
         [] { LevelSequenceManager::levelRacePanelLevelStart = 7; },
         race,
         {7, 10, 15, 20, 25, 30, 35, 40}},
        {"race panel, gap 0", [] { LevelSequenceManager::levelRacePanelLevelGap = 0; }, race, {5}},
        {"race panel, gap -1", [] { LevelSequenceManager::levelRacePanelLevelGap = -1; }, race, From(5)},
        {"race panel while a race runs", [] { UserData::isLevelRaceInProgress = true; }, race, {}},
        {"ad, initial", none, ad, {5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39}},
        {"ad, gap 3",
         [] { LevelSequenceManager::levelAdShowGap = 3; },
         ad,
         {7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40}},
        {"ad, gap 0: only after level 1 when it qualifies",
         [] {
             // A gap of 0 leaves only level 1, at distance 0. It also needs the first ad level
             // lowered to 1, and without that the next case expects no level at all.
             LevelSequenceManager::levelAdShowGap = 0;
             LevelSequenceManager::firstAdShowAtLevel = 1;
         },
         ad,
         {1}},
        {"ad, gap 0 with the initial first level", [] { LevelSequenceManager::levelAdShowGap = 0; }, ad, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous case's changes before this case applies its own, so each one starts
        // from the initial values.
        engine::ResetProcessState();
        c.setup();
        EXPECT_EQ(LevelsWhere(c.rule), c.expectedLevels);
    }
}

TEST_F(LevelSequenceTest, DailyQuestGateReadsTheLevelNumber) {
    // The gate takes no argument and reads UserData::currentLevelIndex. It is still closed at
    // index 8, opens at 9 and stays open at 30.
    const std::vector<std::pair<int, bool>> cases = {{0, false}, {8, false}, {9, true}, {30, true}};
    for (auto [index, open] : cases) {
        UserData::currentLevelIndex = index;
        EXPECT_EQ(LevelSequenceManager::IsInDailyQuestSequence(), open) << "index " << index;
    }
}

TEST_F(LevelSequenceTest, ExtremeRemoteValuesDoNotOverflow) {
    // The lowest int is written as a subtraction because 2147483648 itself doesn't fit an int.
    LevelSequenceManager::bossLevelStart = -2147483647 - 1;
    LevelSequenceManager::bossLevelGap = -2147483647 - 1;
    // The distance is 2147483647 + 2147483648 = 4294967295, which needs more than 32 bits. It is
    // no multiple of 2147483648, so the rule doesn't hold.
    EXPECT_FALSE(LevelSequenceManager::IsInBossSequence(2147483647));
    LevelSequenceManager::levelAdShowGap = -2147483647 - 1;
    LevelSequenceManager::firstAdShowAtLevel = -2147483647 - 1;
    // Level 1 is at distance 0, which satisfies any gap other than the special 0, even this one.
    EXPECT_TRUE(LevelSequenceManager::IsInLevelCompleteAdSequence(1));
}

TEST_F(LevelSequenceTest, KeepsTheFirstObjectAcrossScenes) {
    auto* first = engine::World::Create("LevelSequenceManager")->AddComponent<LevelSequenceManager>();
    // Held through a Ref because this component is expected to be gone after the step; the Ref
    // then tests false, where a raw pointer would dangle.
    engine::Ref<LevelSequenceManager> second =
        engine::World::Create("LevelSequenceManager")->AddComponent<LevelSequenceManager>();
    engine::Engine::Step();
    EXPECT_EQ(LevelSequenceManager::Instance.get(), first);
    EXPECT_FALSE(second);
}

}  // namespace
