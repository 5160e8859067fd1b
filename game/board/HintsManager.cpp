/*
 * Runs the hint button and the shared switch that starts and ends a search for a free car. A press
 * takes a hint from the stock or goes through a rewarded advertisement, and both ways end in
 * OnClickHintCallBack, which turns checkAvailability on. The search itself is not done here: its
 * result comes in through SetAvailableVehicle, which lights the car and turns the switch off
 * again.
 */
#include "game/board/HintsManager.h"

#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/SettingsStore.h"
#include "game/board/BoosterServices.h"
#include "game/board/Vehicle.h"
#include "game/levelflow/GameUIController.h"
#include "game/levelflow/LevelSequenceManager.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {

void HintsManager::Awake() {
    if (!Instance) Instance = this;
    // Both are static and would otherwise carry a search, or a found car, over from the previous
    // level.
    availableVehicle = nullptr;
    checkAvailability = false;
}

void HintsManager::Start() {
    BoosterServices::ShowHintCount();
    // With the default unlock level of 12, level 11 locks the button and level 12 opens it.
    if (BoosterServices::LevelNumber() < hintsUnlockLevel)
        LockHint();
    else
        UnlockHint();
    SetRewardedState();
}

void HintsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void HintsManager::CheckForAvailableVehicle() {
    BoosterServices::PlayButtonSound();
    // The stock is used only while the button is not offering an advertisement, even if the count
    // is above zero.
    if (UserData::numberOfHints > 0 && !isInRewardedState) {
        UserData::numberOfHints -= 1;
        // The hint is paid for and stored before the search starts, so it stays spent even if no
        // car is found.
        engine::SettingsStore::Current().SetInt(UserData::prefs_numberOfHints, UserData::numberOfHints);
        BoosterServices::ShowHintCount();
        OnClickHintCallBackWithoutAd();
        // Runs after the subtraction so that spending the last hint, 1 to 0, switches the button
        // to the advertisement offer at once.
        SetRewardedState();
    } else if (isInRewardedState) {
        // The booster may be gone (another scene) by the time the advertisement closes.
        engine::Ref<HintsManager> self(this);
        // The search starts from the reward callback only. A failed advertisement shows the
        // message and leaves the search and the stock unchanged.
        BoosterServices::ShowRewarded(
            "HintsRewarded",
            [self] {
                if (auto* hints = self.get()) hints->OnClickHintCallBackRewarded();
            },
            [] { BoosterServices::ShowDialogueBox("Reward not available"); });
        SetRewardedState();
    }
}

void HintsManager::OnClickHintCallBackWithoutAd() {
    BoosterServices::LogEvent("PU_Hint_WithoutAd_Lv_" + std::to_string(BoosterServices::LevelNumber()));
    OnClickHintCallBack();
}

void HintsManager::OnClickHintCallBackRewarded() {
    BoosterServices::LogEvent("PU_Hint_Rewarded_Lv_" + std::to_string(BoosterServices::LevelNumber()));
    OnClickHintCallBack();
}

void HintsManager::OnClickHintCallBack() {
    // Counts hints from the stock and from advertisements alike, but only during a daily quest.
    if (LevelSequenceManager::IsInDailyQuestSequence()) UserData::quest_numOfHintsUsed += 1;
    if (auto* ui = GameUIController::Instance.get()) ui->HintInfoSetActive(true);
    // The earlier result is dropped before the search opens, so availableVehicle stays null until
    // this search finds a car.
    availableVehicle = nullptr;
    checkAvailability = true;
}

// Ends the search with its result. Null is accepted: it is logged as "null", nothing lights up,
// and the search still stops.
void HintsManager::SetAvailableVehicle(Vehicle* vehicle) {
    availableVehicle = vehicle;
    BoosterServices::Log("Available Vehicle: " +
                         (vehicle ? vehicle->gameObject()->name : std::string("null")));
    if (vehicle) vehicle->GlowVehicle();
    // Clearing the switch keeps one hint to one car; while it stays on, the search is still open
    // to others.
    checkAvailability = false;
}

void HintsManager::UnlockHint() {
    boosterButton.Unlock();
}

void HintsManager::LockHint() {
    boosterButton.Lock();
}

// Derives the state from the stock alone, so it has to be called again whenever numberOfHints
// changes.
void HintsManager::SetRewardedState() {
    if (UserData::numberOfHints <= 0) {
        isInRewardedState = true;
        boosterButton.ShowRewardedOffer();
    } else {
        isInRewardedState = false;
    }
}

void HintsManager::Fields(engine::FieldVisitor& v) {
    v.Field("hintsUnlockLevel", hintsUnlockLevel);
    v.Field("isInRewardedState", isInRewardedState);
    BoosterButton::Describe("boosterButton", boosterButton, v);
}

void HintsManager::Methods(engine::MethodVisitor& v) {
    v.Method("CheckForAvailableVehicle", [this] { CheckForAvailableVehicle(); });
}

void HintsManager::StaticFields(engine::FieldVisitor& v) {
    v.Field("checkAvailability", checkAvailability);
    v.Field("availableVehicle", availableVehicle);
}

// Instance is cleared whoever holds it, and the search returns to the same idle state that Awake
// sets.
void HintsManager::StaticReset() {
    Instance = nullptr;
    checkAvailability = false;
    availableVehicle = nullptr;
}

ENGINE_REGISTER_COMPONENT(HintsManager);
static engine::StaticReset hintsManagerReset("HintsManager", &HintsManager::StaticReset);

}  // namespace lotbreak
