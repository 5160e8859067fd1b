/*
 * Turns the wheel, times the spin and pays the reward of the sector it lands on. StartSpin picks a
 * speed, numbers the spin and starts a timed sequence; Update rotates the transform until that
 * sequence calls StopSpin, which shows the offer. The claim buttons lead to
 * DetermineAndClaimReward, which reads the sector from the wheel's angle again rather than from a
 * saved result, so the wheel must not be turned between stop and claim. Balances live in UserData
 * and go to the settings store as they change.
 */
#include "game/events/SpinWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/levelflow/DialogueManager.h"
#include "game/levelflow/LevelSequenceManager.h"
#include "game/levelflow/SoundManager.h"
#include "game/menu/MainMenu.h"
#include "game/menu/UnlockManager.h"
#include "game/playerdata/UserData.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"

namespace lotbreak {
namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* g = object.get()) g->SetActive(active);
}

void ShowMessage(const std::string& text) {
    if (auto* dialogue = DialogueManager::Instance.get()) dialogue->ShowDialogueBox(text);
}

void LogEvent(const std::string& name) {
    FirebaseManager::Instance->logEvent(name);
}

void StoreInt(const std::string& key, int value) {
    engine::SettingsStore::Current().SetInt(key, value);
}
}  // namespace

void SpinWheel::OnEnable() {
    UpdateSpinsCountText();
    // Timers end while the screen is hidden; a spin left half-way goes on for the time it had left.
    if (isSpinning) {
        // Hidden after 4 s of a 6 s spin, the wheel has 2 s left. The end time is moved to match,
        // so that hiding it once more measures the right rest. The spin number stays the same,
        // which lets the new timer stop this spin.
        spinEndsAt_ = engine::Time::time + timeLeftWhenHidden_;
        StartSequence(SpinForDuration(timeLeftWhenHidden_, spinNumber_));
    }
}

void SpinWheel::OnDisable() {
    // Clamped at zero for a spin whose end time has passed but which no timer has stopped yet.
    if (isSpinning) timeLeftWhenHidden_ = std::max(0.0, spinEndsAt_ - engine::Time::time);
}

void SpinWheel::Update() {
    if (!isSpinning) return;
    const float dt = engine::Time::deltaTime;
    // Clockwise on screen: the angle about the screen normal decreases.
    engine::Vec3 euler = transform()->localEulerAngles();
    euler.z -= spinSpeed * dt;
    transform()->SetLocalEulerAngles(euler);
    // With the default fields, a spin that starts at 300 degrees per second gains 10 each second
    // and ends near 368 after 6.766 s; only starts above about 432 reach the cap of 500.
    spinSpeed = std::min(spinSpeed + spinAcceleration * dt, maxSpinSpeed);
}

void SpinWheel::UpdateSpinsCountText() {
    if (auto* text = spinCountText.get()) text->SetText(std::to_string(UserData::availableSpins));
}

void SpinWheel::OnClickSpin() {
    if (isSpinning) return;
    if (UserData::availableSpins <= 0) {
        ShowMessage("Spins Not Available");
        return;
    }
    UserData::availableSpins -= 1;
    StoreInt(UserData::prefs_availableSpins, UserData::availableSpins);
    UpdateSpinsCountText();
    StartSpin();
}

void SpinWheel::OnClickRewardedSpin() {
    LogEvent("OnClick_Rewarded_Spin");
    auto* services = Kestrova::Instance.get();
    if (!services) return;
    // The ad reports back later, perhaps after the wheel is gone, so the callback holds a Ref and
    // looks it up again instead of using this.
    engine::Ref<SpinWheel> self(this);
    services->showRewardedVideoAds(
        "StartSpin",
        [self] {
            if (auto* wheel = self.get()) wheel->StartSpin();
        },
        [] { ShowMessage("Spin Reward Failed"); });
}

void SpinWheel::StartSpin() {
    // A call during a running spin keeps its speed, number and end time. It does start a second
    // timer with the same number, but the first to end stops the spin, and the other then finds
    // isSpinning false or a newer spinNumber_ and does nothing.
    if (!isSpinning) {
        isSpinning = true;
        spinSpeed = engine::Random::Range(200.0f, 500.0f);
        spinNumber_ += 1;
        spinEndsAt_ = engine::Time::time + spinDuration;
        timeLeftWhenHidden_ = spinDuration;  // in case the spin starts while the screen is hidden
    }
    StartSequence(SpinForDuration(spinDuration, spinNumber_));
    // The ranges are laid out again for each spin, before LandingSector reads them at the stop.
    CalculateSectorAngles();
    if (auto* sound = SoundManager::Instance.get()) sound->PlaySpinWheelSound();
    if (auto* unlocks = UnlockManager::Instance.get()) unlocks->SetAlert(LockScreenType::SpinWheel, false);
}

engine::Seq SpinWheel::SpinForDuration(double duration, int spin) {
    co_await engine::Wait(duration);
    // A timer of an earlier spin must not cut a later one short.
    if (spin == spinNumber_) StopSpin();
}

void SpinWheel::StopSpin() {
    if (!isSpinning) return;
    isSpinning = false;
    DetermineAndSetReward();
    Show(claimRewardPanel, true);
    if (auto* sound = SoundManager::Instance.get()) sound->PlayRewardSound();
}

void SpinWheel::CalculateSectorAngles() {
    if (wheelSectors.empty()) return;
    // Sectors share the circle equally in list order: with 8 of them each is 45 degrees wide, and
    // the third runs from 90 up to 135.
    const float width = 360.0f / static_cast<float>(wheelSectors.size());
    float angle = 0;
    for (WheelSector& sector : wheelSectors) {
        sector.minAngle = angle;
        angle += width;
        sector.maxAngle = angle;
    }
}

float SpinWheel::LandingAngle() const {
    float z = transform()->eulerAngles().z;
    // Read to a thousandth of a degree, so a wheel set to a sector's edge lands on that edge.
    z = std::round(z * 1000.0f) / 1000.0f;
    // Adding 360 lifts a negative angle: -30 becomes 330. Rounding can also produce 360 itself, as
    // from 359.9996, and the remainder turns that into 0, inside the first sector.
    return std::fmod(z + 360.0f, 360.0f);
}

const WheelSector* SpinWheel::LandingSector() const {
    const float angle = LandingAngle();
    // The upper edge belongs to the next sector, so an angle of 45 with 45-degree sectors picks
    // the second one.
    for (const WheelSector& sector : wheelSectors)
        if (sector.minAngle <= angle && angle < sector.maxAngle) return &sector;
    return nullptr;
}

RewardType SpinWheel::DetermineAndSetReward() {
    const WheelSector* sector = LandingSector();
    if (!sector) return RewardType::None;
    if (auto* text = rewardText.get()) text->SetText(std::to_string(sector->rewardAmount));
    switch (sector->reward) {
        case RewardType::Hint:
            Show(hintGO, true);
            Show(coinGO, false);
            Show(helicopterGO, false);
            break;
        case RewardType::Helicopters:
            Show(helicopterGO, true);
            Show(hintGO, false);
            Show(coinGO, false);
            break;
        case RewardType::Coins:
            Show(coinGO, true);
            Show(hintGO, false);
            Show(helicopterGO, false);
            break;
        case RewardType::None:
            break;
    }
    return sector->reward;
}

RewardType SpinWheel::DetermineAndClaimReward(int multiplier) {
    // The spin counts for the daily quest at claim time, once whatever the multiplier, and even if
    // no sector is found below.
    if (LevelSequenceManager::IsInDailyQuestSequence()) ++UserData::quest_numOfSpinsUsed;
    const WheelSector* sector = LandingSector();
    Show(claimRewardPanel, false);
    if (!sector) return RewardType::None;
    // A sector worth 50 coins pays 50 for a plain claim and 100 after the ad.
    const int amount = multiplier * sector->rewardAmount;
    switch (sector->reward) {
        case RewardType::Hint:
            UserData::numberOfHints += amount;
            StoreInt(UserData::prefs_numberOfHints, UserData::numberOfHints);
            break;
        case RewardType::Helicopters:
            UserData::numberOfHelicopters += amount;
            StoreInt(UserData::prefs_numberOfHelicopters, UserData::numberOfHelicopters);
            break;
        case RewardType::Coins:
            UserData::coins += amount;
            StoreInt(UserData::prefs_coins, UserData::coins);
            if (auto* menu = MainMenu::Instance.get()) menu->UpdateCoinsText();
            break;
        case RewardType::None:
            break;
    }
    return sector->reward;
}

void SpinWheel::OnClickClaimReward() {
    LogEvent("OnClick_Claim_SpinWheel");
    DetermineAndClaimReward(1);
}

void SpinWheel::OnClickClaimX2Reward() {
    LogEvent("OnClick_Claim_X2_SpinWheel_AD");
    auto* services = Kestrova::Instance.get();
    if (!services) return;
    engine::Ref<SpinWheel> self(this);
    // The panel is closed only by the claim itself, so after a failed ad the plain claim is still
    // on offer.
    services->showRewardedVideoAds(
        "ClaimX2",
        [self] {
            if (auto* wheel = self.get()) wheel->DetermineAndClaimReward(2);
        },
        [] { ShowMessage("Reward not available"); });
}

void SpinWheel::Fields(engine::FieldVisitor& v) {
    v.Field("isSpinning", isSpinning);
    v.Field("spinSpeed", spinSpeed);
    v.Field("maxSpinSpeed", maxSpinSpeed);
    v.Field("spinAcceleration", spinAcceleration);
    v.Field("spinDuration", spinDuration);
    v.Enum("currentRewardType", currentRewardType, RewardTypeNames());
    v.Field("spinCountText", spinCountText);
    v.Field("claimRewardPanel", claimRewardPanel);
    v.Field("rewardImage", rewardImage);
    v.Field("rewardText", rewardText);
    v.Field("coinGO", coinGO);
    v.Field("hintGO", hintGO);
    v.Field("helicopterGO", helicopterGO);
    // The visitor gets a size getter, a resize and a per-entry callback, so it can read the list
    // or rebuild it at another length.
    v.ObjectList(
        "wheelSectors", [this] { return wheelSectors.size(); }, [this](size_t n) { wheelSectors.resize(n); },
        [this](size_t i, engine::FieldVisitor& e) { wheelSectors[i].Fields(e); });
}

void SpinWheel::Methods(engine::MethodVisitor& v) {
    v.Method("OnClickSpin", [this] { OnClickSpin(); });
    v.Method("OnClickRewardedSpin", [this] { OnClickRewardedSpin(); });
    v.Method("OnClickClaimReward", [this] { OnClickClaimReward(); });
    v.Method("OnClickClaimX2Reward", [this] { OnClickClaimX2Reward(); });
    v.Method("StartSpin", [this] { StartSpin(); });
    v.Method("StopSpin", [this] { StopSpin(); });
}

ENGINE_REGISTER_COMPONENT(SpinWheel);

}  // namespace lotbreak
