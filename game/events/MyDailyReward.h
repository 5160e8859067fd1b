#pragma once
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace lotbreak {

// The seven-day login calendar of the menu: on the first menu load of each local calendar date, from
// a set level on, a panel offers the coins of the next day of the cycle. The cycle counts claims, not
// dates, and wraps after seven.
class MyDailyReward : public engine::Component {
  public:
    static constexpr int kDays = 7;
    static inline const std::string kCurrentDayKey = "CurrentDay";
    static inline const std::string kLastLoginDateKey = "LastLoginDate";

    int firstTimeShowAtLevel = 6;
    std::vector<int> coinRewards;
    std::vector<engine::Ref<engine::Animator>> rewardButtons;
    engine::Ref<engine::GameObject> dailyRewardPanel;
    engine::Ref<engine::Button> claimButton;
    int currentDay = 0;
    float rewardedAnimationTime = 2;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void OnClickClaimButton();
    void TurnOffPanel();
    void PlayDailyRewardClaimSound();
    void LoadPlayerProgress();
    void SavePlayerProgress();
    void CheckDailyReward();
    void ShowDailyRewardPanel();
    void DebugNextDay();

    // The local date of the engine's clock as "yyyy-MM-dd", `daysAhead` days on.
    static std::string LocalDate(int daysAhead = 0);

  private:
    // The index into the seven days: currentDay modulo 7, whatever was stored.
    int DayIndex() const;
    void SetTile(int index, bool available, bool rewarded);
    bool loaded_ = false;
};

}  // namespace lotbreak
