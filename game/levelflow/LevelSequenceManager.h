#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace lotbreak {

// Level-number rules: which levels are special and from which level a feature or panel shows.
// The rules read only the static fields (remote configuration overwrites them), so they answer the
// same with or without a live object. Long-lived: the first object is kept, later copies go.
class LevelSequenceManager : public engine::Component {
  public:
    static inline engine::Ref<LevelSequenceManager> Instance;

    static inline int dailyQuestStartLevelIndex = 10;
    static inline int firstAdShowAtLevel = 5;
    static inline int levelAdShowGap = 2;
    static inline int bossLevelStart = 11;
    static inline int bossLevelGap = 6;
    static inline int giftLevelStart = 14;
    static inline int giftLevelGap = 12;
    static inline int trophyLeagueLevelStart = 14;
    static inline int rateUsShowLevel = 7;
    static inline int trophyMultiplierButtonShowLevel = 19;
    static inline int freepackShowLevel = 8;
    static inline int levelRacePanelLevelStart = 5;
    static inline int levelRacePanelLevelGap = 5;
    static inline int trophyLeaguePanelStart = 13;

    void Awake() override;
    void OnDestroy() override;

    static bool IsInBossSequence(long long n);
    static bool IsInGiftSequence(long long n);
    static bool IsInTrophyLeagueSequence(long long n);
    static bool IsInTrophyLeaguePanelSequence(long long n);
    static bool IsInRateUsSequence(long long n);
    static bool IsInTrophyMultiplierSequence(long long n);
    static bool IsInShopFreePackSequence(long long n);
    // Reads the level number (UserData::LevelNumber()) of the player record itself.
    static bool IsInDailyQuestSequence();
    static bool IsInLevelRacePanelSequence(long long n);
    // The level-complete interstitial rule for level number n; the gap applies to the zero-based
    // index n - 1. Callers pass UserData::LevelNumber().
    static bool IsInLevelCompleteAdSequence(long long n);

    // Remainder of truncating division where x mod 0 is x and a negative gap acts as its absolute value.
    static long long Mod(long long x, long long gap);

    static void StaticFields(engine::FieldVisitor& v);
    static void Reset();

  private:
};

}  // namespace lotbreak
