#pragma once
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace lotbreak {

// The menu scene's hub: one panel at a time, the feature buttons, the panels that open by themselves
// at certain level numbers, the coin counter, the sound and vibration switches, and Play.
class MainMenu : public engine::Component {
  public:
    static inline engine::Ref<MainMenu> Instance;

    // Faces of the level map's buttons (sprite names).
    std::string levelbuttonGreen = "levelButtonGreen";
    std::string levelbuttonGrey = "levelButtonGrey";
    std::string levelbuttonRed = "levelButtonRed";
    engine::Ref<engine::Text> playButtonTimerText;
    std::vector<engine::Ref<engine::GameObject>> multiplierElements;
    engine::Ref<engine::GameObject> multiplierButton;
    // The panel set, in the order TurnOnPanel hides them.
    engine::Ref<engine::GameObject> mainMenu;
    engine::Ref<engine::GameObject> settings;
    engine::Ref<engine::GameObject> shop;
    engine::Ref<engine::GameObject> levelRace;
    engine::Ref<engine::GameObject> spinWheel;
    engine::Ref<engine::GameObject> dailyQuestScreen;
    engine::Ref<engine::GameObject> challengeModeScreen;
    engine::Ref<engine::GameObject> backButton;
    engine::Ref<engine::Image> soundButtonImage;
    engine::Ref<engine::Image> vibrationButtonImage;
    std::string soundOnSprite = "soundOn";
    std::string soundOffSprite = "soundOff";
    std::string vibrationOnSprite = "vibrationOn";
    std::string vibrationOffSprite = "vibrationOff";
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Text> leagueTimeText;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::GameObject> loadingBar;
    engine::Ref<engine::GameObject> settingButton;
    engine::Ref<engine::GameObject> startText_LevelRace;
    engine::Ref<engine::GameObject> startWithAdText_LevelRace;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void UpdateCoinsText();
    void TurnOnPanel(engine::GameObject* panel);
    void TurnOnMainMenu();
    void SetSettingButton(bool active);
    void SetupSettingsButtons();
    void OpenLevelRace();

    void OnClickPlayButton();
    void OnClickShopButton();
    void OnClickSpinWheelButton();
    void OnClickDailyQuestButton();
    void OnClickLevelRaceButton();
    void OnClickLevelRaceStartButton();
    void OnClickLevelRaceProgressContinueButton();
    void OnClickTrophyButton();
    void OnClickTrophyMultiplierButton();
    void OnClickSettingsButton();
    void OnClickChallengeModeButton();
    void BackToMainMenu();
    void OnClickSoundButton();
    void OnClickVibrationButton();
    void LevelRaceStartButtonCallBack();

    static void StaticReset();

  private:
    void OpeningSteps();
    // A feature screen from a menu button: sound, the panel with the back button, then the caller's
    // lock check and event.
    void OpenPanelWithBack(const engine::Ref<engine::GameObject>& panel);
    bool playPressed_ = false;
};

}  // namespace lotbreak
