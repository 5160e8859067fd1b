#pragma once
#include <string>

#include "engine/Reflection.h"
#include "game/playerdata/StoredInt.h"

namespace lotbreak {

// The player record: process-wide statics that every part of the game reads and writes directly.
// Whoever changes a persisted field stores it at once under its key in the settings store (booleans
// as 1 and 0); PlayerPrefsManager loads them once per launch.
class UserData {
  public:
    static inline int currentLevelIndex = 0;  // levels completed; the level number is this + 1
    // The highest level index (and challenge level index) loaded from the store; level numbers stay
    // far from the integer limit, so rules may add starts and gaps to them.
    static constexpr int maxLevelIndex = 999'999'999;
    // The highest count (coins, trophies, stars, stocks) loaded from the store: rewards added to it
    // cannot overflow.
    static constexpr int maxCount = 999'999'999;
    static inline int currentChallengeLevelIndex = 0;
    static inline int userTrophies = 0;
    static inline int coins = 0;
    static inline int stars = 0;
    static inline int numberOfHints = 3;
    static inline int numberOfHelicopters = 3;
    static inline int availableSpins = 1;
    static inline bool isChallengeLevel = false;  // not stored
    static inline bool isSound = true;
    static inline bool isVibrate = true;
    static inline bool isLevelRaceInProgress = false;
    static inline bool isLevelRacePlayedOnce = false;
    static inline bool isTrophyOn = false;
    static inline bool isTrophyMultiplierOn = false;  // not stored

    // Storage keys; code that stores a field names its key through these.
    static inline std::string prefs_currentLevelIndex = "currentLevelIndex";
    static inline std::string prefs_currentChallengeLevelIndex = "currentChallengeLevelIndex";
    static inline std::string prefs_usertrophies = "usertrophies";
    static inline std::string prefs_coins = "coins";
    static inline std::string prefs_stars = "stars";
    static inline std::string prefs_numberOfHints = "numberOfHints";
    static inline std::string prefs_numberOfHelicopters = "numberOfHelicopters";
    static inline std::string prefs_availableSpins = "availableSpins";
    static inline std::string prefs_isSound = "isSound";
    static inline std::string prefs_isVibrate = "isVibrate";
    static inline std::string prefs_isLevelRaceInProgress = "isLevelRaceInProgress";
    static inline std::string prefs_isLevelRacePlayedOnce = "isLevelRacePlayedOnce";
    static inline std::string prefs_isTrophyOn = "isTrophyOn";

    // Lifetime quest totals, read from and written to the store directly (0 when absent).
    static inline StoredInt quest_numOfHelicoptersUsed{"quest_numOfHelicoptersUsed"};
    static inline StoredInt quest_numOfHintsUsed{"quest_numOfHintsUsed"};
    static inline StoredInt quest_numOfSpinsUsed{"quest_numOfSpinsUsed"};
    static inline StoredInt quest_numOfbossLevelsDone{"quest_numOfbossLevelsDone"};

    // The number of the level being played (or last won, in the menu): currentLevelIndex + 1, wide,
    // so level arithmetic cannot overflow.
    static long long LevelNumber() { return static_cast<long long>(currentLevelIndex) + 1; }

    static void StaticFields(engine::FieldVisitor& v);
    // Every static back to its initial value, as at process start.
    static void Reset();
};

}  // namespace lotbreak
