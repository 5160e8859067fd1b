/*
 * Runs one challenge level's button through its locked, playable and completed looks. SetupButton
 * must run first, since it sets the index and level number that the click handlers use later.
 * Unlocking spends coins and opens the play section, and playing marks the level as played and
 * loads the level scene. Both handlers record the chosen challenge in UserData and report the new
 * state to ChallengeModeButtonsManager under the button's zero-based index.
 */
#include "game/menu/ChallengeModeButton.h"

#include <string>

#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "game/levelflow/DialogueManager.h"
#include "game/menu/ChallengeModeButtonsManager.h"
#include "game/menu/MainMenu.h"
#include "game/menu/UnlockManager.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {
namespace {
const char* const kLevelScene = "Game";

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* g = object.get()) g->SetActive(active);
}
}  // namespace

// Played takes priority over unlocked. When neither is set, the three sections keep whatever
// visibility they already had, so the locked look has to come from the scene.
void ChallengeModeButton::SetupButton(int levelNumber, int requiredLevelNumber, bool unlocked, bool played) {
    buttonIndex = levelNumber - 1;
    if (auto* text = levelNumberText.get()) text->SetText(std::to_string(levelNumber));
    // The number on the label and the level that gets loaded differ by firstLevelStart. For label
    // 3 the index is 2 and the stored level is 3 + firstLevelStart.
    myLevelNumber = levelNumber + firstLevelStart;
    ShowRequirement(requiredLevelNumber, UserData::LevelNumber() >= requiredLevelNumber);
    if (played) {
        OpenCompletedElements();
    } else if (unlocked) {
        if (auto* unlocks = UnlockManager::Instance.get())
            unlocks->SetAlert(LockScreenType::ChallengeMode, true);
        OpenPlayElements();
    }
}

// The notice and the unlock button are exclusive: one shows exactly when the other is hidden. At
// level 12 with 20 required, the notice reads "Complete Level 20" and the button is off.
void ChallengeModeButton::ShowRequirement(int requiredLevelNumber, bool reached) {
    Show(completeLevelImage, !reached);
    if (auto* button = unlockButton.get()) button->gameObject()->SetActive(reached);
    if (reached) return;
    if (auto* notice = completeLevelImage.get())
        if (auto* text = notice->GetComponentInChildren<engine::Text>(true))
            text->SetText("Complete Level " + std::to_string(requiredLevelNumber));
}

void ChallengeModeButton::OpenCompletedElements() {
    Show(lockedElements, false);
    Show(playElements, false);
    Show(completedElements, true);
}

void ChallengeModeButton::OpenPlayElements() {
    Show(lockedElements, false);
    Show(completedElements, false);
    Show(playElements, true);
    DetermineReward();
}

// Picks one of the two boosters at random and hides the other. The draw happens each time the play
// section opens and is not stored here, so the picture can change between visits.
void ChallengeModeButton::DetermineReward() {
    const bool hint = engine::Random::Range(0, 2) == 0;
    Show(hintReward, hint);
    Show(helicopterReward, !hint);
}

// Must run before the level scene loads. The index is written to the settings store as well as
// memory, whereas the flag is set only in memory here.
void ChallengeModeButton::ArmChallenge() const {
    UserData::isChallengeLevel = true;
    UserData::currentChallengeLevelIndex = myLevelNumber;
    engine::SettingsStore::Current().SetInt(UserData::prefs_currentChallengeLevelIndex, myLevelNumber);
}

void ChallengeModeButton::UnlockLevel() {
    // A balance equal to the price is enough. This return comes before any change, so a refused
    // purchase leaves coins and button state untouched.
    if (UserData::coins < coinsRequired) {
        if (auto* dialogue = DialogueManager::Instance.get()) dialogue->ShowDialogueBox("Not Enough Coins");
        return;
    }
    UserData::coins -= coinsRequired;
    // The new balance is stored straight after the deduction, before the menu text is refreshed
    // from it.
    engine::SettingsStore::Current().SetInt(UserData::prefs_coins, UserData::coins);
    if (auto* menu = MainMenu::Instance.get()) menu->UpdateCoinsText();
    ArmChallenge();
    OpenPlayElements();
    if (auto* manager = ChallengeModeButtonsManager::Instance.get())
        manager->SetChallengeLevelState(buttonIndex, true);
}

void ChallengeModeButton::OnClickPlayButton() {
    // The level counts as played from the moment it is started, whether or not it is then won.
    if (auto* manager = ChallengeModeButtonsManager::Instance.get())
        manager->SetPlayedLevelState(buttonIndex, true);
    ArmChallenge();
    engine::SceneManager::LoadScene(kLevelScene);
}

void ChallengeModeButton::Fields(engine::FieldVisitor& v) {
    v.Field("levelNumberText", levelNumberText);
    v.Field("unlockButton", unlockButton);
    v.Field("completeLevelImage", completeLevelImage);
    v.Field("lockedElements", lockedElements);
    v.Field("playElements", playElements);
    v.Field("completedElements", completedElements);
    v.Field("helicopterReward", helicopterReward);
    v.Field("hintReward", hintReward);
    v.Field("trophyReward", trophyReward);
    v.Field("coinsRequired", coinsRequired);
    v.Field("myLevelNumber", myLevelNumber);
    v.Field("firstLevelStart", firstLevelStart);
    v.Field("buttonIndex", buttonIndex);
}

// Only the two click handlers are published by name.
void ChallengeModeButton::Methods(engine::MethodVisitor& v) {
    v.Method("UnlockLevel", [this] { UnlockLevel(); });
    v.Method("OnClickPlayButton", [this] { OnClickPlayButton(); });
}

ENGINE_REGISTER_COMPONENT(ChallengeModeButton);

}  // namespace lotbreak
