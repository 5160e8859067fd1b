/*
 * Runs the timed trophy bonus from the tap to its expiry. A tap asks the ad service for a rewarded
 * video, whose reward callback raises a shared flag in UserData and starts a once-a-second
 * countdown that lowers the flag at the end. GameUIController reads that flag when it works out a
 * level's trophies. This component outlives the menu, so the entry points used from the menu fetch
 * its widgets again first.
 */
#include "game/events/TrophyMultiplier.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/ScriptMethods.h"
#include "engine/World.h"
#include "game/levelflow/DialogueManager.h"
#include "game/levelflow/LevelSequenceManager.h"
#include "game/menu/MainMenu.h"
#include "game/playerdata/UserData.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"

namespace lotbreak {
namespace {
const char* const kTapMethod = "OnClickTrophyMultiplierButton";

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* g = object.get()) g->SetActive(active);
}
}  // namespace

void TrophyMultiplier::Awake() {
    engine::World::KeepFirst(Instance, this);
}

void TrophyMultiplier::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TrophyMultiplier::Start() {
    if (Instance.get() != this) return;  // a later copy, going away
    SetMultiplierButton();
}

void TrophyMultiplier::GetReferences() {
    // Without a menu all three become empty, so later Show calls and timer updates do nothing
    // instead of touching widgets of an earlier scene.
    auto* menu = MainMenu::Instance.get();
    timerText = menu ? menu->playButtonTimerText : nullptr;
    multiplierElements = menu ? menu->multiplierElements : std::vector<engine::Ref<engine::GameObject>>{};
    multiplierButton = menu ? menu->multiplierButton : nullptr;
    BindButton();
}

// Once per menu screen, and not where the scene already sends the button's tap here (through the
// menu's forwarder): a second path would request a second ad per tap.
void TrophyMultiplier::BindButton() {
    auto* object = multiplierButton.get();
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button || boundButton_.get() == button) return;
    // Remembered before the next check, so a button already wired by the scene is not examined
    // again on later calls.
    boundButton_ = button;
    if (button->BindsMethod(kTapMethod)) return;
    engine::Ref<TrophyMultiplier> self(this);
    // The button keeps this listener, so it holds a Ref and looks the component up at each tap.
    button->AddListener([self] {
        if (auto* multiplier = self.get()) multiplier->OnClickTrophyMultiplierButton();
    });
}

void TrophyMultiplier::SetMultiplierButton() {
    GetReferences();
    // Decided by the level number alone; a period already running is not considered here.
    Show(multiplierButton, LevelSequenceManager::IsInTrophyMultiplierSequence(UserData::LevelNumber()));
}

void TrophyMultiplier::OnClickTrophyMultiplierButton() {
    GetReferences();
    FirebaseManager::Instance->logEvent("On_Click_Trophy_Multiplier");
    auto* services = Kestrova::Instance.get();
    if (!services) return;
    engine::Ref<TrophyMultiplier> self(this);
    // The reward callback does nothing if this component is gone by the time the video ends.
    services->showRewardedVideoAds(
        "TrophyMultiplier",
        [self] {
            if (auto* multiplier = self.get()) multiplier->StartTrophyMultiplier();
        },
        [] {
            if (auto* dialogue = DialogueManager::Instance.get())
                dialogue->ShowDialogueBox("Reward not available");
        });
}

void TrophyMultiplier::StartTrophyMultiplier() {
    FirebaseManager::Instance->logEvent("Started_Trophy_Multiplier_RV_Ad");
    UserData::isTrophyMultiplierOn = true;
    SetElementsActivity();
    // Set in full rather than added to: a restart with 400 s left gives 900 s, not 1300.
    countdownTimeInSeconds = kPeriodSeconds;
    // One period at a time: a stray second start begins the period again rather than running two
    // countdowns on one value.
    if (countdown_) StopSequence(countdown_);
    countdown_ = StartSequence(StartCountdown());
}

// Dresses a newly loaded menu for a period that is already running. It touches neither the flag
// nor the countdown and does not check them, so the caller must know that the bonus is on.
void TrophyMultiplier::ContinueTrophyMultiplier() {
    GetReferences();
    SetElementsActivity();
}

void TrophyMultiplier::SetElementsActivity() {
    Show(multiplierButton, false);
    for (const auto& element : multiplierElements) Show(element, true);
}

// Waits before each subtraction, so from 900 the first value displayed is 899, "14m 59s". The test
// comes last, which means that even a start value of zero takes one step before the flag drops.
engine::Seq TrophyMultiplier::StartCountdown() {
    do {
        co_await engine::Wait(1);
        countdownTimeInSeconds -= 1;
        UpdateTimerDisplay();
    } while (countdownTimeInSeconds > 0);
    engine::Log::Debug("Countdown has reached zero!");
    UserData::isTrophyMultiplierOn = false;
}

// The menu's timer text is absent while a level is played; the count goes on without it.
void TrophyMultiplier::UpdateTimerDisplay() {
    if (auto* text = timerText.get()) text->SetText(FormatTime(countdownTimeInSeconds));
}

// Negative input counts as zero. An input of 3725 loses its whole hour, leaving 125 s, and gives
// "02m 05s".
std::string TrophyMultiplier::FormatTime(float seconds) {
    const double t = std::max(0.0, static_cast<double>(seconds));
    const int minutes = static_cast<int>(std::floor(std::fmod(t, 3600.0) / 60));
    const int secs = static_cast<int>(std::floor(std::fmod(t, 60.0)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02dm %02ds", minutes, secs);
    return buf;
}

void TrophyMultiplier::Fields(engine::FieldVisitor& v) {
    v.Field("multiplierElements", multiplierElements);
    v.Field("multiplierButton", multiplierButton);
    v.Field("timerText", timerText);
    v.Field("countdownTimeInSeconds", countdownTimeInSeconds);
}

void TrophyMultiplier::Methods(engine::MethodVisitor& v) {
    v.Method("OnClickTrophyMultiplierButton", [this] { OnClickTrophyMultiplierButton(); });
}

void TrophyMultiplier::Reset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(TrophyMultiplier);
// Registers the start itself by name, apart from the tap handler in Methods, so a period can begin
// without going through a video.
static const engine::ScriptMethods trophyMultiplierMethods(
    "TrophyMultiplier", [](engine::ScriptMethods::Table& t) {
        t.Add("StartTrophyMultiplier", &TrophyMultiplier::StartTrophyMultiplier);
    });
static engine::StaticReset trophyMultiplierReset("TrophyMultiplier", &TrophyMultiplier::Reset);

}  // namespace lotbreak
