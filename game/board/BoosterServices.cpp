/*
 * Forwards the boosters' requests to the screen, sound, dialogue, advertising, analytics and
 * player-data code. Instances are looked up at each call and not stored, so a change of scene
 * leaves no stale pointer here.
 */
#include "game/board/BoosterServices.h"

#include "game/levelflow/DialogueManager.h"
#include "game/levelflow/GameUIController.h"
#include "game/levelflow/SoundManager.h"
#include "game/playerdata/UserData.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"

namespace lotbreak {

// No count is passed; the screen has to find the number itself.
void BoosterServices::ShowHintCount() {
    if (auto* ui = GameUIController::Instance.get()) ui->SetHintNumText();
}

void BoosterServices::ShowHelicopterCount() {
    if (auto* ui = GameUIController::Instance.get()) ui->SetHelicopterNumText();
}

void BoosterServices::PlayButtonSound() {
    if (auto* sound = SoundManager::Instance.get()) sound->PlayButtonSound();
}

void BoosterServices::ShowDialogueBox(const std::string& text) {
    if (auto* dialogue = DialogueManager::Instance.get()) dialogue->ShowDialogueBox(text);
}

void BoosterServices::ShowRewarded(const std::string& placement, std::function<void()> success,
                                   std::function<void()> failure) {
    // Without an instance neither callback runs, so a caller must not rely on `failure` to end a
    // wait.
    if (auto* k = Kestrova::Instance.get())
        k->showRewardedVideoAds(placement, std::move(success), std::move(failure));
}

void BoosterServices::LogEvent(const std::string& eventName) {
    FirebaseManager::Instance->logEvent(eventName);
}

void BoosterServices::Log(const std::string& text) {
    Kestrova::log(text);
}

long long BoosterServices::LevelNumber() {
    return UserData::LevelNumber();
}

}  // namespace lotbreak
