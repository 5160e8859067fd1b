/*
 * Shows the player record to a field visitor and puts it back to its starting values. Ordinary
 * fields are handed over directly, while the quest counters go through a helper that reads and
 * writes the store. The storage keys are part of the visited and reset state as well.
 */
#include "game/playerdata/UserData.h"

#include "engine/ProcessState.h"
#include "engine/Registry.h"

namespace lotbreak {
namespace {

// Counters have no copy in memory: a visitor sees the stored value, and a changed value is stored.
// An unchanged one is not written, so a dump never adds keys to the store.
void CounterField(engine::FieldVisitor& v, const char* name, StoredInt& counter) {
    // The conversion reads the store, and an absent or mistyped value counts as 0.
    const int before = counter;
    int value = before;
    v.Field(name, value);
    // With no stored key, a visitor that leaves the 0 alone causes no write, while one that sets 5
    // has it stored at once.
    if (value != before) counter = value;
}

}  // namespace

// A visitor that changes an ordinary field here changes memory only; nothing in this method stores
// it. The names are what a visitor sees, and they can differ from the storage key, as with
// userTrophies and "usertrophies".
void UserData::StaticFields(engine::FieldVisitor& v) {
    v.Field("currentLevelIndex", currentLevelIndex);
    v.Field("currentChallengeLevelIndex", currentChallengeLevelIndex);
    v.Field("userTrophies", userTrophies);
    v.Field("coins", coins);
    v.Field("stars", stars);
    v.Field("numberOfHints", numberOfHints);
    v.Field("numberOfHelicopters", numberOfHelicopters);
    v.Field("availableSpins", availableSpins);
    v.Field("isChallengeLevel", isChallengeLevel);
    v.Field("isSound", isSound);
    v.Field("isVibrate", isVibrate);
    v.Field("isLevelRaceInProgress", isLevelRaceInProgress);
    v.Field("isLevelRacePlayedOnce", isLevelRacePlayedOnce);
    v.Field("isTrophyOn", isTrophyOn);
    v.Field("isTrophyMultiplierOn", isTrophyMultiplierOn);
    // The keys are plain mutable strings, so a visitor that changes one redirects later loads and
    // writes made through it.
    v.Field("prefs_currentLevelIndex", prefs_currentLevelIndex);
    v.Field("prefs_currentChallengeLevelIndex", prefs_currentChallengeLevelIndex);
    v.Field("prefs_usertrophies", prefs_usertrophies);
    v.Field("prefs_coins", prefs_coins);
    v.Field("prefs_stars", prefs_stars);
    v.Field("prefs_numberOfHints", prefs_numberOfHints);
    v.Field("prefs_numberOfHelicopters", prefs_numberOfHelicopters);
    v.Field("prefs_availableSpins", prefs_availableSpins);
    v.Field("prefs_isSound", prefs_isSound);
    v.Field("prefs_isVibrate", prefs_isVibrate);
    v.Field("prefs_isLevelRaceInProgress", prefs_isLevelRaceInProgress);
    v.Field("prefs_isLevelRacePlayedOnce", prefs_isLevelRacePlayedOnce);
    v.Field("prefs_isTrophyOn", prefs_isTrophyOn);
    // These are StoredInt objects, not ints, so they need CounterField in place of a direct visit.
    CounterField(v, "quest_numOfHelicoptersUsed", quest_numOfHelicoptersUsed);
    CounterField(v, "quest_numOfHintsUsed", quest_numOfHintsUsed);
    CounterField(v, "quest_numOfSpinsUsed", quest_numOfSpinsUsed);
    CounterField(v, "quest_numOfbossLevelsDone", quest_numOfbossLevelsDone);
}

// Repeats the initial values from the class declaration, so a new or changed field must be updated
// in both places. The settings store is not touched: stored values come back when
// PlayerPrefsManager next loads them.
void UserData::Reset() {
    currentLevelIndex = 0;
    currentChallengeLevelIndex = 0;
    userTrophies = 0;
    coins = 0;
    stars = 0;
    // These starting stocks are what a new player has, because loading leaves a field alone when
    // its key is absent.
    numberOfHints = 3;
    numberOfHelicopters = 3;
    availableSpins = 1;
    isChallengeLevel = false;
    isSound = true;
    isVibrate = true;
    isLevelRaceInProgress = false;
    isLevelRacePlayedOnce = false;
    isTrophyOn = false;
    isTrophyMultiplierOn = false;
    // Restored too, since a key changed through StaticFields would otherwise outlive the reset.
    prefs_currentLevelIndex = "currentLevelIndex";
    prefs_currentChallengeLevelIndex = "currentChallengeLevelIndex";
    prefs_usertrophies = "usertrophies";
    prefs_coins = "coins";
    prefs_stars = "stars";
    prefs_numberOfHints = "numberOfHints";
    prefs_numberOfHelicopters = "numberOfHelicopters";
    prefs_availableSpins = "availableSpins";
    prefs_isSound = "isSound";
    prefs_isVibrate = "isVibrate";
    prefs_isLevelRaceInProgress = "isLevelRaceInProgress";
    prefs_isLevelRacePlayedOnce = "isLevelRacePlayedOnce";
    prefs_isTrophyOn = "isTrophyOn";
    // The quest counters hold nothing in memory; the store keeps them.
}

ENGINE_REGISTER_STATICS(UserData);
static engine::StaticReset userDataReset("UserData", &UserData::Reset);

}  // namespace lotbreak
