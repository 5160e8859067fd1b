/*
 * Runs the menu on one pattern: a click handler plays the sound, swaps the visible panel through
 * TurnOnPanel, lets UnlockManager check the feature's lock and logs an event. Start makes a single
 * opening pass that can put a race or trophy panel in front of the menu. What the buttons do
 * depends on flags in UserData, read at click time and mirrored to the settings store when a
 * handler here changes them. The trophy and race progress screens belong to their own managers, so
 * those handlers hide mainMenu and hand over.
 */
#include "game/menu/MainMenu.h"

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "game/events/LevelRaceProgress.h"
#include "game/events/TrophyLeagueManager.h"
#include "game/events/TrophyMultiplier.h"
#include "game/levelflow/DialogueManager.h"
#include "game/levelflow/LevelSequenceManager.h"
#include "game/levelflow/SoundManager.h"
#include "game/menu/UnlockManager.h"
#include "game/playerdata/UserData.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"

namespace lotbreak {
namespace {
const char* const kGameScene = "Game";

long long LevelNumber() {
    return UserData::LevelNumber();
}

void LogEvent(const std::string& name) {
    FirebaseManager::Instance->logEvent(name);
}

void PlayButtonSound() {
    if (auto* sound = SoundManager::Instance.get()) sound->PlayButtonSound();
}

void ShowMessage(const std::string& text) {
    if (auto* dialogue = DialogueManager::Instance.get()) dialogue->ShowDialogueBox(text);
}

// An unset reference is skipped, so a scene may leave out a panel or label without breaking the
// handlers.
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* g = object.get()) g->SetActive(active);
}

// The flag is stored as an integer, 1 or 0, so code that reads the key back has to read an integer
// too.
void StoreBool(const std::string& key, bool value) {
    engine::SettingsStore::Current().SetInt(key, value ? 1 : 0);
}

// The lock notice for a feature whose screen has just opened; some buttons also clear its badge.
void TryUnlock(LockScreenType type, bool clearAlert) {
    auto* unlocks = UnlockManager::Instance.get();
    if (!unlocks) return;
    // The lock check comes first and the badge is cleared after it, whatever the check did.
    unlocks->TryUnlock(type);
    if (clearAlert) unlocks->SetAlert(type, false);
}
}  // namespace

// The first menu to wake holds Instance; a later one leaves it alone.
void MainMenu::Awake() {
    if (!Instance) Instance = this;
}

// Only the holder clears Instance, so destroying a second menu does not unhook the live one.
void MainMenu::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MainMenu::Start() {
    OpeningSteps();
}

void MainMenu::OpeningSteps() {
    LogEvent("MainMenu");
    UpdateCoinsText();
    UserData::isChallengeLevel = false;
    // Read once, so that both panel checks below judge the same level.
    const long long level = LevelNumber();
    if (LevelSequenceManager::IsInLevelRacePanelSequence(level)) OpenLevelRace();
    if (LevelSequenceManager::IsInTrophyLeaguePanelSequence(level)) {
        engine::Log::Debug("Trophy League Start");
        // The trophy start screen is not in the panel set, so TurnOnPanel can't show it; the menu
        // is hidden by hand and the league manager raises its own screen.
        Show(mainMenu, false);
        if (auto* league = TrophyLeagueManager::Instance.get()) league->SetActiveStartTrophyScreen(true);
    }
    if (auto* multiplier = TrophyMultiplier::Instance.get()) {
        multiplier->SetMultiplierButton();
        // A multiplier that was already on when the menu opened is picked up again, after its
        // button has been set up.
        if (UserData::isTrophyMultiplierOn) multiplier->ContinueTrophyMultiplier();
    }
    // The flag is static and can be read without a race object, but ending the race needs the live
    // one.
    if (LevelRaceProgress::isRaceEnded)
        if (auto* race = LevelRaceProgress::Instance.get()) race->EndLevelRace();
}

// Copies the league manager's countdown string each frame while the league is on; when it is off
// the label keeps its last text.
void MainMenu::Update() {
    if (!UserData::isTrophyOn) return;
    if (auto* text = leagueTimeText.get()) text->SetText(TrophyLeagueManager::timerString);
}

// Shows the total held in UserData at the moment of the call. Code that changes the coins must
// call this afterwards, as Shop::UpdateCoins does.
void MainMenu::UpdateCoinsText() {
    if (auto* text = coinsText.get()) text->SetText(std::to_string(UserData::coins));
}

// Hides the whole set first and shows the chosen panel last; the other way round, the loop would
// hide it again. A null panel leaves the whole set hidden. The back button is not in the set, so
// callers switch it themselves.
void MainMenu::TurnOnPanel(engine::GameObject* panel) {
    for (auto* p :
         {&mainMenu, &settings, &shop, &levelRace, &spinWheel, &dailyQuestScreen, &challengeModeScreen})
        Show(*p, false);
    if (panel) panel->SetActive(true);
}

// The silent way back: no click sound, and the back button and lock image stay as they are, unlike
// BackToMainMenu.
void MainMenu::TurnOnMainMenu() {
    TurnOnPanel(mainMenu.get());
}

void MainMenu::SetSettingButton(bool active) {
    Show(settingButton, active);
}

// Brings both icons in line with the stored switches. OnClickSettingsButton calls it before the
// panel appears, so the panel never opens with stale icons; after that each switch updates its
// own.
void MainMenu::SetupSettingsButtons() {
    if (auto* image = soundButtonImage.get())
        image->sprite = UserData::isSound ? soundOnSprite : soundOffSprite;
    if (auto* image = vibrationButtonImage.get())
        image->sprite = UserData::isVibrate ? vibrationOnSprite : vibrationOffSprite;
}

// The automatic opening from OpeningSteps, so there is no click sound and no lock check.
void MainMenu::OpenLevelRace() {
    LogEvent("Auto_Level_Race_Panel_Shown");
    TurnOnPanel(levelRace.get());
    Show(backButton, true);
}

void MainMenu::OpenPanelWithBack(const engine::Ref<engine::GameObject>& panel) {
    PlayButtonSound();
    TurnOnPanel(panel.get());
    Show(backButton, true);
}

void MainMenu::OnClickShopButton() {
    OpenPanelWithBack(shop);
    LogEvent("On_Click_Shop_Button");
}

void MainMenu::OnClickSpinWheelButton() {
    OpenPanelWithBack(spinWheel);
    // Passing false means the badge is not cleared from here; the daily quest, challenge and
    // trophy buttons pass true.
    TryUnlock(LockScreenType::SpinWheel, false);
    LogEvent("On_Click_Spin_Wheel_Button");
}

void MainMenu::OnClickDailyQuestButton() {
    OpenPanelWithBack(dailyQuestScreen);
    TryUnlock(LockScreenType::DailyQuest, true);
    LogEvent("On_Click_Daily_Quest_Button");
}

void MainMenu::OnClickChallengeModeButton() {
    OpenPanelWithBack(challengeModeScreen);
    TryUnlock(LockScreenType::ChallengeMode, true);
    LogEvent("On_Click_Challenge_Mode_Button");
}

void MainMenu::OnClickSettingsButton() {
    PlayButtonSound();
    SetupSettingsButtons();
    TurnOnPanel(settings.get());
    Show(backButton, true);
    LogEvent("On_Click_Settings_Button");
}

// Leads to one of two places: the progress screen while a race runs, otherwise the start panel.
void MainMenu::OnClickLevelRaceButton() {
    PlayButtonSound();
    if (UserData::isLevelRaceInProgress) {
        Show(mainMenu, false);
        if (auto* race = LevelRaceProgress::Instance.get()) race->SetActive(true);
    } else {
        // Exactly one of the two labels shows. The same flag decides in
        // OnClickLevelRaceStartButton whether an ad is needed, so the label and the actual cost
        // must keep using the same test.
        Show(startWithAdText_LevelRace, UserData::isLevelRacePlayedOnce);
        Show(startText_LevelRace, !UserData::isLevelRacePlayedOnce);
        TurnOnPanel(levelRace.get());
        Show(backButton, true);
    }
    TryUnlock(LockScreenType::LevelRace, false);
    LogEvent("On_Click_Level_Race_Button");
}

// The first race is free and starts at once. Once isLevelRacePlayedOnce is set, a start goes
// through a rewarded ad, and the race begins only in its reward callback.
void MainMenu::OnClickLevelRaceStartButton() {
    if (!UserData::isLevelRacePlayedOnce) {
        LogEvent("OnClick_Level_Race_Start");
        LevelRaceStartButtonCallBack();
        return;
    }
    LogEvent("OnClick_Level_Race_Start_AD");
    auto* services = Kestrova::Instance.get();
    if (!services) return;
    // The ad finishes later, perhaps after this menu is gone, so the callback holds a Ref and
    // checks it instead of using a bare this.
    engine::Ref<MainMenu> self(this);
    services->showRewardedVideoAds(
        "RaceStart",
        [self] {
            if (auto* menu = self.get()) menu->LevelRaceStartButtonCallBack();
        },
        [] { ShowMessage("Reward not available"); });
}

// Reached directly for the free race and from the ad callback for later ones. Setting
// isLevelRacePlayedOnce here is what makes the next start ask for an ad.
void MainMenu::LevelRaceStartButtonCallBack() {
    PlayButtonSound();
    UserData::isLevelRaceInProgress = true;
    UserData::isLevelRacePlayedOnce = true;
    StoreBool(UserData::prefs_isLevelRacePlayedOnce, true);
    Show(levelRace, false);
    if (auto* race = LevelRaceProgress::Instance.get()) {
        race->SetActive(true);
        race->StartLevelRace();
    }
    StoreBool(UserData::prefs_isLevelRaceInProgress, true);
}

// Leaves isLevelRaceInProgress untouched, so the race goes on and the next click on the race
// button returns to the progress screen.
void MainMenu::OnClickLevelRaceProgressContinueButton() {
    PlayButtonSound();
    TurnOnPanel(mainMenu.get());
}

void MainMenu::OnClickTrophyButton() {
    PlayButtonSound();
    Show(mainMenu, false);
    if (auto* league = TrophyLeagueManager::Instance.get()) {
        // The two calls take opposite values, so one screen is on and the other off: with
        // isTrophyOn false the start screen shows and the league screen is hidden.
        league->SetActiveStartTrophyScreen(!UserData::isTrophyOn);
        league->SetActiveLeagueScreen(UserData::isTrophyOn);
    }
    TryUnlock(LockScreenType::TrophyLeague, true);
    LogEvent("On_Click_Trophy_Button");
}

void MainMenu::OnClickTrophyMultiplierButton() {
    if (auto* multiplier = TrophyMultiplier::Instance.get()) multiplier->OnClickTrophyMultiplierButton();
}

void MainMenu::BackToMainMenu() {
    PlayButtonSound();
    TurnOnPanel(mainMenu.get());
    Show(backButton, false);
    // Takes down a lock image that a feature's TryUnlock may have put up, since switching panels
    // does not touch it.
    if (auto* unlocks = UnlockManager::Instance.get()) unlocks->TurnOffLockedImage();
}

void MainMenu::OnClickSoundButton() {
    // Requested before the flag flips, so this click is played under the old setting.
    PlayButtonSound();
    UserData::isSound = !UserData::isSound;
    StoreBool(UserData::prefs_isSound, UserData::isSound);
    if (auto* image = soundButtonImage.get())
        image->sprite = UserData::isSound ? soundOnSprite : soundOffSprite;
    // Chosen by the new value: a tap while sound is on makes isSound false, stores 0, sets
    // soundOffSprite and logs the SoundOff event.
    LogEvent(UserData::isSound ? "OnClick_SoundOn_MainMenu_Scene" : "OnClick_SoundOff_MainMenu_Scene");
}

// Works like OnClickSoundButton: flip, store, change the icon, then log by the new value.
void MainMenu::OnClickVibrationButton() {
    PlayButtonSound();
    UserData::isVibrate = !UserData::isVibrate;
    StoreBool(UserData::prefs_isVibrate, UserData::isVibrate);
    if (auto* image = vibrationButtonImage.get())
        image->sprite = UserData::isVibrate ? vibrationOnSprite : vibrationOffSprite;
    LogEvent(UserData::isVibrate ? "OnClick_VibrationOn_MainMenu_Scene"
                                 : "OnClick_VibrationOff_MainMenu_Scene");
}

void MainMenu::OnClickPlayButton() {
    // One load only, also when the handler is reached twice within a frame.
    if (playPressed_) return;
    // Nothing in this class clears the flag, so one menu object starts at most one load; the next
    // menu begins with false.
    playPressed_ = true;
    PlayButtonSound();
    // The menu's Play starts the main level; only a challenge's own Play button plays a challenge.
    UserData::isChallengeLevel = false;
    // The load is asynchronous and the menu stays on screen meanwhile, hence the disabled button
    // and the loading bar below.
    engine::SceneManager::LoadSceneAsync(kGameScene);
    if (auto* button = playButton.get()) button->interactable = false;
    Show(loadingBar, true);
    LogEvent("On_Click_Play_Button");
}

// playPressed_ is left out on purpose of being run-time state: it must start false in each new
// menu.
void MainMenu::Fields(engine::FieldVisitor& v) {
    v.Field("levelbuttonGreen", levelbuttonGreen);
    v.Field("levelbuttonGrey", levelbuttonGrey);
    v.Field("levelbuttonRed", levelbuttonRed);
    v.Field("playButtonTimerText", playButtonTimerText);
    v.Field("multiplierElements", multiplierElements);
    v.Field("multiplierButton", multiplierButton);
    v.Field("mainMenu", mainMenu);
    v.Field("settings", settings);
    v.Field("shop", shop);
    v.Field("levelRace", levelRace);
    v.Field("spinWheel", spinWheel);
    v.Field("dailyQuestScreen", dailyQuestScreen);
    v.Field("challengeModeScreen", challengeModeScreen);
    v.Field("backButton", backButton);
    v.Field("soundButtonImage", soundButtonImage);
    v.Field("vibrationButtonImage", vibrationButtonImage);
    v.Field("soundOnSprite", soundOnSprite);
    v.Field("soundOffSprite", soundOffSprite);
    v.Field("vibrationOnSprite", vibrationOnSprite);
    v.Field("vibrationOffSprite", vibrationOffSprite);
    v.Field("coinsText", coinsText);
    v.Field("leagueTimeText", leagueTimeText);
    v.Field("playButton", playButton);
    v.Field("loadingBar", loadingBar);
    v.Field("settingButton", settingButton);
    v.Field("startText_LevelRace", startText_LevelRace);
    v.Field("startWithAdText_LevelRace", startWithAdText_LevelRace);
}

// Makes the handlers callable by name. LevelRaceStartButtonCallBack is not listed, so a race
// started through this table passes the ad check in OnClickLevelRaceStartButton.
void MainMenu::Methods(engine::MethodVisitor& v) {
    v.Method("OnClickPlayButton", [this] { OnClickPlayButton(); });
    v.Method("OnClickShopButton", [this] { OnClickShopButton(); });
    v.Method("OnClickSpinWheelButton", [this] { OnClickSpinWheelButton(); });
    v.Method("OnClickDailyQuestButton", [this] { OnClickDailyQuestButton(); });
    v.Method("OnClickLevelRaceButton", [this] { OnClickLevelRaceButton(); });
    v.Method("OnClickLevelRaceStartButton", [this] { OnClickLevelRaceStartButton(); });
    v.Method("OnClickLevelRaceProgressContinueButton", [this] { OnClickLevelRaceProgressContinueButton(); });
    v.Method("OnClickTrophyButton", [this] { OnClickTrophyButton(); });
    v.Method("OnClickTrophyMultiplierButton", [this] { OnClickTrophyMultiplierButton(); });
    v.Method("OnClickSettingsButton", [this] { OnClickSettingsButton(); });
    v.Method("OnClickChallengeModeButton", [this] { OnClickChallengeModeButton(); });
    v.Method("BackToMainMenu", [this] { BackToMainMenu(); });
    v.Method("OnClickSoundButton", [this] { OnClickSoundButton(); });
    v.Method("OnClickVibrationButton", [this] { OnClickVibrationButton(); });
    v.Method("TurnOnMainMenu", [this] { TurnOnMainMenu(); });
}

void MainMenu::StaticReset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(MainMenu);
// Hands StaticReset to the engine during static initialisation. Any further static state added to
// the class should be restored there too.
static engine::StaticReset mainMenuReset("MainMenu", &MainMenu::StaticReset);

}  // namespace lotbreak
