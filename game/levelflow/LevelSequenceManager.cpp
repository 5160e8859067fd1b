/*
 * Answers yes or no to whether a level number triggers a boss, gift, advert, panel or feature, by
 * comparing it with static thresholds and gaps. Rules that repeat go through Mod, so a zero or
 * negative gap cannot break the division. Most rules take the number as an argument, while a few
 * also read the player record for the current level or a flag. The live object holds no rule data;
 * Awake and OnDestroy only maintain Instance.
 */
#include "game/levelflow/LevelSequenceManager.h"

#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {
namespace {

// A repeating rule counted from its start level. Wide arithmetic keeps extreme remote values from
// overflowing.
bool InStartRelativeSequence(long long n, int start, int gap) {
    // The start check comes first because the remainder of a negative difference can also be zero.
    // With start 11 and gap 6 the matches are 11, 17, 23; level 5 differs by -6 and is rejected
    // only by that check. A gap of 0 leaves just the start level.
    return n >= start && LevelSequenceManager::Mod(n - start, gap) == 0;
}

}  // namespace

void LevelSequenceManager::Awake() {
    engine::World::KeepFirst(Instance, this);
}

void LevelSequenceManager::OnDestroy() {
    // A discarded later copy is destroyed too, so without this check it would clear the reference
    // to the kept object.
    if (Instance.get() == this) Instance = nullptr;
}

long long LevelSequenceManager::Mod(long long x, long long gap) {
    if (gap < 0) gap = -gap;
    // Dividing by zero is undefined in C++, so this must return before the remainder is taken.
    if (gap == 0) return x;
    return x % gap;
}

bool LevelSequenceManager::IsInBossSequence(long long n) {
    return InStartRelativeSequence(n, bossLevelStart, bossLevelGap);
}

bool LevelSequenceManager::IsInGiftSequence(long long n) {
    return InStartRelativeSequence(n, giftLevelStart, giftLevelGap);
}

bool LevelSequenceManager::IsInTrophyLeagueSequence(long long n) {
    return n >= trophyLeagueLevelStart;
}

bool LevelSequenceManager::IsInTrophyLeaguePanelSequence(long long n) {
    return n == trophyLeaguePanelStart;
}

bool LevelSequenceManager::IsInRateUsSequence(long long n) {
    return n == rateUsShowLevel;
}

bool LevelSequenceManager::IsInTrophyMultiplierSequence(long long n) {
    // The button is offered only while the multiplier is off, so switching it on ends the match at
    // every level.
    return n >= trophyMultiplierButtonShowLevel && !UserData::isTrophyMultiplierOn;
}

bool LevelSequenceManager::IsInShopFreePackSequence(long long n) {
    return n >= freepackShowLevel;
}

bool LevelSequenceManager::IsInDailyQuestSequence() {
    return UserData::LevelNumber() >= dailyQuestStartLevelIndex;
}

bool LevelSequenceManager::IsInLevelRacePanelSequence(long long n) {
    // A race already running suppresses the panel, even on a level that would otherwise match.
    if (UserData::isLevelRaceInProgress) return false;
    // Unlike the boss and gift rules, the gap applies to the level number itself.
    return n == levelRacePanelLevelStart ||
           (n > levelRacePanelLevelStart && Mod(n, levelRacePanelLevelGap) == 0);
}

bool LevelSequenceManager::IsInLevelCompleteAdSequence(long long n) {
    // With first level 5 and gap 2, level 5 gives 4 mod 2 = 0 and matches, 6 does not, 7 does.
    // Raising the first level to 6 would make 7 the first match.
    return n >= firstAdShowAtLevel && Mod(n - 1, levelAdShowGap) == 0;
}

void LevelSequenceManager::StaticFields(engine::FieldVisitor& v) {
    v.Field("dailyQuestStartLevelIndex", dailyQuestStartLevelIndex);
    v.Field("firstAdShowAtLevel", firstAdShowAtLevel);
    v.Field("levelAdShowGap", levelAdShowGap);
    v.Field("bossLevelStart", bossLevelStart);
    v.Field("bossLevelGap", bossLevelGap);
    v.Field("giftLevelStart", giftLevelStart);
    v.Field("giftLevelGap", giftLevelGap);
    v.Field("trophyLeagueLevelStart", trophyLeagueLevelStart);
    v.Field("rateUsShowLevel", rateUsShowLevel);
    v.Field("trophyMultiplierButtonShowLevel", trophyMultiplierButtonShowLevel);
    v.Field("freepackShowLevel", freepackShowLevel);
    v.Field("levelRacePanelLevelStart", levelRacePanelLevelStart);
    v.Field("levelRacePanelLevelGap", levelRacePanelLevelGap);
    v.Field("trophyLeaguePanelStart", trophyLeaguePanelStart);
}

// These values repeat the initialisers in the header, so a changed default has to be changed in
// both places.
void LevelSequenceManager::Reset() {
    Instance = nullptr;
    dailyQuestStartLevelIndex = 10;
    firstAdShowAtLevel = 5;
    levelAdShowGap = 2;
    bossLevelStart = 11;
    bossLevelGap = 6;
    giftLevelStart = 14;
    giftLevelGap = 12;
    trophyLeagueLevelStart = 14;
    rateUsShowLevel = 7;
    trophyMultiplierButtonShowLevel = 19;
    freepackShowLevel = 8;
    levelRacePanelLevelStart = 5;
    levelRacePanelLevelGap = 5;
    trophyLeaguePanelStart = 13;
}

ENGINE_REGISTER_COMPONENT(LevelSequenceManager);
static engine::StaticReset levelSequenceManagerReset("LevelSequenceManager", &LevelSequenceManager::Reset);

}  // namespace lotbreak
