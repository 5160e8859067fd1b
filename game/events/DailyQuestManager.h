#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "game/events/DailyQuest.h"
#include "game/events/DailyQuestGifts.h"

namespace lotbreak {

// The quest screen of the menu: one row per unclaimed quest, the star bar with its gift chests, the
// free stars of a rewarded ad and a countdown. Claimed quests are stored; stars cycle through the
// bar: the gain after a full bar starts it again at 0.
class DailyQuestManager : public engine::Component {
  public:
    static inline engine::Ref<DailyQuestManager> Instance;
    static inline engine::Ref<engine::GameObject> currentQuestStar;  // where the current star flight starts
    static inline const std::string kClaimedQuestsKey = "ClaimedQuests";

    std::vector<bool> ClaimedQuests;
    std::vector<DailyQuestGifts> dailyQuestGifts;
    std::vector<DailyQuest> quests;
    engine::Ref<engine::GameObject> questParent;
    engine::PrefabRef dailyQuestPrefab{"DailyQuest"};
    engine::Ref<engine::Text> starsText;
    engine::Ref<engine::Image> starsFill;
    engine::Ref<engine::GameObject> challengeModeButtonsManager;
    engine::Ref<engine::GameObject> freePackScreen;
    engine::Ref<engine::GameObject> rewardStar;
    engine::Ref<engine::GameObject> rewardedGiftButton;
    int rewardedAdsStars = 5;
    int totalStars = 50;
    float starAnimationDuration = 1;
    float starElapsedTime = 0;
    bool canMoveStar = false;
    engine::Ref<engine::GameObject> currentGiftIcon;
    int currentGiftIndex = 0;
    engine::Ref<engine::Text> timerText;
    float countdownTimeInSeconds = 43980;  // 12h 13m
    // What the chest being paid gives, on the payout panel.
    engine::Ref<engine::Text> chestCoinsText;
    engine::Ref<engine::Text> chestBoosterText;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void Init();
    void SpawnDailyQuest(int i);
    void GetClaimedQuestsState();
    void SaveClaimedQuestsState();
    void ClaimQuest(int id);
    void GiveStars(int stars, engine::GameObject* source);
    void GiveGiftStars();
    void OnClickGetFreeStars();
    void UpdateStarsUI();
    void StartStarAnimation(engine::GameObject* source);
    void MoveStar();
    void ResetStars();
    void ResetGifts();
    void PlayFreePackSound();
    void StartCountdown();
    void UpdateTimerDisplay();

    // "HHh MMm" of a number of seconds (below 0 reads as 0).
    static std::string FormatCountdown(float seconds);
    static void StaticFields(engine::FieldVisitor& v);
    static void StaticReset();

  private:
    engine::Seq GiveGiftsIfAvailable();
    engine::Seq Countdown();
    void PayChest(size_t i, bool sameCycle);
    void MarkChestsBelowStoredStars();
    void SettleOwedChests();
    void ShowPayout(const DailyQuestGifts& gift);
    void HidePayout(const DailyQuestGifts& gift);
    void ShowPayoutTexts();
    void ClearPayout();
    bool Owed(size_t i) const;

    engine::SeqHandle countdown_;
    std::vector<int> paying_;  // per chest: the cycle whose payout routine has taken it, or -1
    int cycle_ = 0;            // star cycles begun (a reset of the bar starts the next)
    int payoutsShown_ = 0;     // chests on the payout panel now, and what they pay together
    long long payoutCoins_ = 0, payoutBoosters_ = 0;
};

}  // namespace lotbreak
