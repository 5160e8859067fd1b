/*
 * Offers and pays a coin reward by local date. Start loads the cycle position, then
 * CheckDailyReward opens the panel when the stored date differs from today's. A claim pays and
 * stores the coins at once, while TurnOffPanel, invoked after the animation time, hides the panel
 * and moves currentDay on. The pending invoke doubles as the lock against a second claim. Tiles
 * and amounts are picked through DayIndex, so currentDay itself may run past the cycle.
 */
#include "game/events/MyDailyReward.h"

#include <cstdio>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SettingsStore.h"
#include "game/levelflow/SoundManager.h"
#include "game/menu/MainMenu.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {
namespace {
constexpr double kSecondsPerDay = 24 * 60 * 60;
constexpr double kClaimSoundDelay = 0.7;
// Invoke and IsInvoking must use the same name, or the claim lock would not hold.
const char* const kTurnOffPanel = "TurnOffPanel";
}  // namespace

std::string MyDailyReward::LocalDate(int daysAhead) {
    // Days are added as seconds before the conversion, so month and year ends roll over without
    // special cases.
    engine::DateTime dt = engine::Clock::ToDateTime(engine::Clock::LocalNow() + daysAhead * kSecondsPerDay);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", dt.year, dt.month, dt.day);
    return text;
}

void MyDailyReward::Start() {
    // Below this level no date is stored either, so reaching it can still bring an offer on the
    // same day.
    if (UserData::LevelNumber() < firstTimeShowAtLevel) return;
    LoadPlayerProgress();
    CheckDailyReward();
}

void MyDailyReward::Update() {
    if (engine::Input::GetKeyDown("N")) DebugNextDay();
}

int MyDailyReward::DayIndex() const {
    // The % operator keeps the sign in C++, hence the second step: 9 gives 2, while -1 stays -1,
    // becomes 6 and remains 6.
    return ((currentDay % kDays) + kDays) % kDays;
}

void MyDailyReward::LoadPlayerProgress() {
    currentDay = engine::SettingsStore::Current().GetInt(kCurrentDayKey, 0);
    currentDay = DayIndex();
    loaded_ = true;
}

void MyDailyReward::SavePlayerProgress() {
    engine::SettingsStore::Current().SetInt(kCurrentDayKey, currentDay);
}

void MyDailyReward::CheckDailyReward() {
    const std::string today = LocalDate();
    // A different date is enough, later or not; DebugNextDay relies on this.
    if (today == engine::SettingsStore::Current().GetString(kLastLoginDateKey, "")) return;
    ShowDailyRewardPanel();
    // Stored when offered, so a panel left without claiming is not offered again today.
    engine::SettingsStore::Current().SetString(kLastLoginDateKey, today);
}

void MyDailyReward::SetTile(int index, bool available, bool rewarded) {
    if (index < 0 || index >= static_cast<int>(rewardButtons.size())) return;
    if (auto* tile = rewardButtons[static_cast<size_t>(index)].get()) {
        tile->SetBool("available", available);
        tile->SetBool("rewarded", rewarded);
    }
}

void MyDailyReward::ShowDailyRewardPanel() {
    if (auto* panel = dailyRewardPanel.get()) panel->SetActive(true);
    const int day = DayIndex();
    // On day 3, tiles 0 to 2 show as rewarded, tile 3 as available and tiles 4 to 6 as neither.
    for (int i = 0; i < static_cast<int>(rewardButtons.size()); ++i) SetTile(i, i == day, i < day);
    // A panel offered again in the same visit (development key) can be claimed again, unless a claim
    // is still on its way.
    if (auto* button = claimButton.get(); button && !IsInvoking(kTurnOffPanel)) button->interactable = true;
}

void MyDailyReward::OnClickClaimButton() {
    if (IsInvoking(kTurnOffPanel)) return;  // one claim per offer, however fast the taps come
    const int day = DayIndex();
    int amount = 0;
    // A day without an amount pays 0, yet the claim runs on and the cycle still advances.
    if (day < static_cast<int>(coinRewards.size())) {
        amount = coinRewards[static_cast<size_t>(day)];
    } else {
        engine::Log::Error("MyDailyReward: coinRewards has no amount for day " + std::to_string(day) +
                           "; nothing is paid");
    }
    if (auto* button = claimButton.get()) button->interactable = false;
    UserData::coins += amount;
    engine::SettingsStore::Current().SetInt(UserData::prefs_coins, UserData::coins);
    if (auto* menu = MainMenu::Instance.get()) menu->UpdateCoinsText();
    if (auto* tile = day < static_cast<int>(rewardButtons.size())
                         ? rewardButtons[static_cast<size_t>(day)].get()
                         : nullptr)
        tile->SetBool("rewarded", true);
    // Until this fires, currentDay stays put, so TurnOffPanel clears the same tile that was
    // claimed.
    Invoke(kTurnOffPanel, rewardedAnimationTime, [this] { TurnOffPanel(); });
    Invoke("PlayDailyRewardClaimSound", kClaimSoundDelay, [this] { PlayDailyRewardClaimSound(); });
}

void MyDailyReward::TurnOffPanel() {
    if (auto* panel = dailyRewardPanel.get()) panel->SetActive(false);
    // Cleared before the increment, after which DayIndex would name the next tile. Claiming day 6
    // saves 7, which the next load turns into 0.
    SetTile(DayIndex(), false, false);
    currentDay += 1;
    SavePlayerProgress();
}

void MyDailyReward::PlayDailyRewardClaimSound() {
    if (auto* sound = SoundManager::Instance.get()) sound->PlayDailyRewardClaimSound();
}

void MyDailyReward::DebugNextDay() {
    // Below the first level the progress was never read; a claim must not count from day 0.
    if (!loaded_) LoadPlayerProgress();
    const std::string tomorrow = LocalDate(1);
    // The stored date now differs from today's, so the check below offers the panel and writes
    // today's date back, which lets the key work repeatedly.
    engine::SettingsStore::Current().SetString(kLastLoginDateKey, tomorrow);
    engine::Log::Debug("Debug: Moved to the next day. New date: " + tomorrow);
    CheckDailyReward();
}

void MyDailyReward::Fields(engine::FieldVisitor& v) {
    v.Field("firstTimeShowAtLevel", firstTimeShowAtLevel);
    v.Field("coinRewards", coinRewards);
    v.Field("rewardButtons", rewardButtons);
    v.Field("dailyRewardPanel", dailyRewardPanel);
    v.Field("claimButton", claimButton);
    v.Field("currentDay", currentDay);
    v.Field("rewardedAnimationTime", rewardedAnimationTime);
}

void MyDailyReward::Methods(engine::MethodVisitor& v) {
    v.Method("OnClickClaimButton", [this] { OnClickClaimButton(); });
    v.Method("TurnOffPanel", [this] { TurnOffPanel(); });
    v.Method("DebugNextDay", [this] { DebugNextDay(); });
    v.Method("ShowDailyRewardPanel", [this] { ShowDailyRewardPanel(); });
}

ENGINE_REGISTER_COMPONENT(MyDailyReward);

}  // namespace lotbreak
