/*
 * Handles the helicopter button and owns the static flags that a flight runs on. A press either
 * spends one helicopter from the stock or shows a rewarded advertisement, and both ways meet in
 * OnHelicopterCallback, which arms the booster. The flags are static, so cars and the helicopter
 * read them without holding this component. ResetValues is the single way back to idle, used on
 * waking and when a flight ends.
 */
#include "game/board/HelicopterManager.h"

#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/SettingsStore.h"
#include "game/board/BoosterServices.h"
#include "game/levelflow/GameUIController.h"
#include "game/levelflow/LevelSequenceManager.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {

void HelicopterManager::Awake() {
    if (!Instance) Instance = this;
    // A level left while armed or in flight must not leave this one armed or blocked.
    ResetValues();
}

void HelicopterManager::Start() {
    BoosterServices::ShowHelicopterCount();
    // With the default unlock level of 10, level 9 locks the button and level 10 opens it.
    if (BoosterServices::LevelNumber() < helicopterUnlockLevel)
        LockHelicopter();
    else
        UnlockHelicopter();
    SetRewardedState();
}

void HelicopterManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void HelicopterManager::OnClick_HelicopterButton() {
    BoosterServices::PlayButtonSound();
    // The end of a flight disarms the booster, so a helicopter taken now would be lost.
    if (canHelicopterMove) return;
    // isInRewardedState is the state the button was last put in, so the stock is spent only when
    // the button is not offering an advertisement.
    if (UserData::numberOfHelicopters > 0 && !isInRewardedState) {
        UserData::numberOfHelicopters -= 1;
        // The lowered stock is stored before the booster is armed, so leaving the level while
        // armed does not give the helicopter back.
        engine::SettingsStore::Current().SetInt(UserData::prefs_numberOfHelicopters,
                                                UserData::numberOfHelicopters);
        BoosterServices::ShowHelicopterCount();
        OnHelicopterCallbackWithoutAd();
        // Must follow the subtraction: using the last helicopter takes the stock from 1 to 0, and
        // this turns the button to the advertisement offer for the next press.
        SetRewardedState();
    } else if (isInRewardedState) {
        // The booster may be gone (another scene) by the time the advertisement closes.
        engine::Ref<HelicopterManager> self(this);
        // Arming waits for the reward callback. The reward arms the booster directly and adds
        // nothing to the stock.
        BoosterServices::ShowRewarded(
            "HelicopterRewarded",
            [self] {
                if (auto* manager = self.get()) manager->OnHelicopterCallbackRewarded();
            },
            [] { BoosterServices::ShowDialogueBox("Reward not available"); });
        SetRewardedState();
    }
}

void HelicopterManager::OnHelicopterCallbackWithoutAd() {
    BoosterServices::LogEvent("PU_Helicopter_WithoutAd_Lv_" + std::to_string(BoosterServices::LevelNumber()));
    OnHelicopterCallback();
}

void HelicopterManager::OnHelicopterCallbackRewarded() {
    BoosterServices::LogEvent("PU_Helicopter_Rewarded_Lv_" + std::to_string(BoosterServices::LevelNumber()));
    OnHelicopterCallback();
}

void HelicopterManager::OnHelicopterCallback() {
    // Both ways of getting a helicopter pass through here, so a rewarded one counts towards the
    // daily quest like one from the stock.
    if (LevelSequenceManager::IsInDailyQuestSequence()) UserData::quest_numOfHelicoptersUsed += 1;
    if (auto* ui = GameUIController::Instance.get()) ui->HelicopterInfoSetActive(true);
    // Arms only; canHelicopterMove stays as it is until a car has been chosen.
    canPickupVehicle = true;
}

void HelicopterManager::UnlockHelicopter() {
    boosterButton.Unlock();
}

void HelicopterManager::LockHelicopter() {
    boosterButton.Lock();
}

// Recomputes the state from the stock, so call it after every change to numberOfHelicopters. The
// else branch clears the flag but does not touch the button's look.
void HelicopterManager::SetRewardedState() {
    if (UserData::numberOfHelicopters <= 0) {
        isInRewardedState = true;
        boosterButton.ShowRewardedOffer();
    } else {
        isInRewardedState = false;
    }
}

// Clears all four together because Helicopter::Update reads them in combination: a target left
// over from an earlier flight would be flown to as soon as canHelicopterMove was set.
void HelicopterManager::ResetValues() {
    canPickupVehicle = false;
    canHelicopterMove = false;
    isVehiclePickedUp = false;
    helicopterTarget = nullptr;
}

void HelicopterManager::Fields(engine::FieldVisitor& v) {
    v.Field("helicopterUnlockLevel", helicopterUnlockLevel);
    v.Field("isInRewardedState", isInRewardedState);
    BoosterButton::Describe("boosterButton", boosterButton, v);
}

void HelicopterManager::Methods(engine::MethodVisitor& v) {
    v.Method("OnClick_HelicopterButton", [this] { OnClick_HelicopterButton(); });
}

void HelicopterManager::StaticFields(engine::FieldVisitor& v) {
    v.Field("canPickupVehicle", canPickupVehicle);
    v.Field("canHelicopterMove", canHelicopterMove);
    v.Field("isVehiclePickedUp", isVehiclePickedUp);
    v.Field("helicopterTarget", helicopterTarget);
}

// Drops Instance unconditionally, unlike OnDestroy, which has to check who holds it.
void HelicopterManager::StaticReset() {
    Instance = nullptr;
    ResetValues();
}

ENGINE_REGISTER_COMPONENT(HelicopterManager);
static engine::StaticReset helicopterManagerReset("HelicopterManager", &HelicopterManager::StaticReset);

}  // namespace lotbreak
