#include "game/board/BoosterServices.h"

#include "engine/Log.h"
#include "game/levelflow/GameUIController.h"
#include "game/playerdata/UserData.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"

#if __has_include("game/levelflow/SoundManager.h")
#include "game/levelflow/SoundManager.h"
#define LOTBREAK_HAS_SOUND_MANAGER 1
#endif
#if __has_include("game/levelflow/DialogueManager.h")
#include "game/levelflow/DialogueManager.h"
#define LOTBREAK_HAS_DIALOGUE_MANAGER 1
#endif

namespace lotbreak {
namespace {

#ifdef LOTBREAK_HAS_SOUND_MANAGER
template <class S>
void ButtonSound() {
    if constexpr (requires { S::PlayButtonSound(); }) {
        S::PlayButtonSound();
    } else if constexpr (requires { S::Instance.get()->PlayButtonSound(); }) {
        if (auto* s = S::Instance.get()) s->PlayButtonSound();
    } else if constexpr (requires { S::instance.get()->PlayButtonSound(); }) {
        if (auto* s = S::instance.get()) s->PlayButtonSound();
    }
}
#endif

#ifdef LOTBREAK_HAS_DIALOGUE_MANAGER
template <class D>
void Dialogue(const std::string& text) {
    if constexpr (requires { D::ShowDialogueBox(text); }) {
        D::ShowDialogueBox(text);
    } else if constexpr (requires { D::Instance.get()->ShowDialogueBox(text); }) {
        if (auto* d = D::Instance.get()) d->ShowDialogueBox(text);
    } else if constexpr (requires { D::instance.get()->ShowDialogueBox(text); }) {
        if (auto* d = D::instance.get()) d->ShowDialogueBox(text);
    }
}
#endif

// The level screen's controller grows these calls with the level flow; until then there is no count.
template <class G>
void HintCount(G* ui) {
    if constexpr (requires { ui->SetHintNumText(); }) ui->SetHintNumText();
}

template <class G>
void HelicopterCount(G* ui) {
    if constexpr (requires { ui->SetHelicopterNumText(); }) ui->SetHelicopterNumText();
}

}  // namespace

void BoosterServices::ShowHintCount() {
    if (auto* ui = GameUIController::Instance.get()) HintCount(ui);
}

void BoosterServices::ShowHelicopterCount() {
    if (auto* ui = GameUIController::Instance.get()) HelicopterCount(ui);
}

void BoosterServices::PlayButtonSound() {
#ifdef LOTBREAK_HAS_SOUND_MANAGER
    ButtonSound<SoundManager>();
#endif
}

void BoosterServices::ShowDialogueBox(const std::string& text) {
#ifdef LOTBREAK_HAS_DIALOGUE_MANAGER
    Dialogue<DialogueManager>(text);
#else
    engine::Log::Debug(text);
#endif
}

void BoosterServices::ShowRewarded(const std::string& placement, std::function<void()> success,
                                   std::function<void()> failure) {
    if (auto* k = Kestrova::Instance.get())
        k->showRewardedVideoAds(placement, std::move(success), std::move(failure));
}

void BoosterServices::LogEvent(const std::string& eventName) {
    FirebaseManager::Instance->logEvent(eventName);
}

void BoosterServices::Log(const std::string& text) {
    Kestrova::log(text);
}

int BoosterServices::LevelNumber() {
    return UserData::currentLevelIndex + 1;
}

}  // namespace lotbreak
