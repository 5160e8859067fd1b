#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/ParticleEffect.h"
#include "engine/Sequence.h"
#include "engine/Text.h"

namespace lotbreak {

// The level scene's controller: the level badge and moves counter, the completion screen with its
// coin reward, the failed screen with its revives, the skip and boss-level offers, the settings
// screen and the home button.
class GameUIController : public engine::Component {
  public:
    static inline engine::Ref<GameUIController> Instance;

    // Completion.
    float levelCompleteScreenDelay = 0.5f;
    float successElementsDelay = 0.15f;
    int extraTrophiesOnBossLevel = 20;
    int extraRewardOnBossLevel = 150;
    int currentTrophyReward = 0;
    engine::Ref<engine::GameObject> levelCompleteScreen;
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::Text> successCoinsText;
    engine::Ref<engine::GameObject> successCoinsBar;
    engine::Ref<engine::Text> successCoinsBarText;
    engine::Ref<engine::GameObject> successHeading;
    engine::Ref<engine::GameObject> successCoinsIconWithText;
    engine::Ref<engine::GameObject> giftScreen;
    engine::Ref<engine::ParticleEffect> confetti;

    // In-level controls.
    engine::Ref<engine::GameObject> settingsButton;
    engine::Ref<engine::GameObject> helicopterButton;
    engine::Ref<engine::GameObject> dailyQuestButton;
    engine::Ref<engine::GameObject> hintButton;
    engine::Ref<engine::GameObject> skipLevelButton;
    engine::Ref<engine::GameObject> firstLevelText;

    // Failure, revive, skip and boss levels.
    int coinsForRevive = 2000;
    float timeToShowSkipLevel = 15;
    bool canShowSkipLevel = true;
    engine::Ref<engine::GameObject> failedScreen;
    engine::Ref<engine::GameObject> failedScreen_PedestrianImage;
    engine::Ref<engine::GameObject> failedScreen_collisionsImage;
    engine::Ref<engine::GameObject> failedScreen_numOfMovesImage;
    // The revive price, in the warning colour while the player cannot pay it.
    engine::Ref<engine::Text> revivePriceText;
    engine::Color revivePriceColor{1, 1, 1, 1};
    engine::Color revivePriceShortColor{1, 0.45f, 0.42f, 1};
    engine::Ref<engine::GameObject> bossLevelScreen;
    engine::Ref<engine::GameObject> trophyReward_BossLevel;
    engine::Ref<engine::GameObject> NotrophyReward_BossLevel;

    // Level badge and settings.
    engine::Ref<engine::Image> levelNumberImage;
    std::string numOfMovesPanel = "numOfMovesPanel";  // the badge's picture in its moves form
    engine::Ref<engine::Text> levelNumberText;
    engine::Ref<engine::Text> movesCountText;
    engine::Ref<engine::GameObject> settingsScreen;
    engine::Ref<engine::Image> soundButtonImage;
    engine::Ref<engine::Image> vibrationButtonImage;
    std::string soundOnSprite = "soundOn";
    std::string soundOffSprite = "soundOff";
    std::string vibrationOnSprite = "vibrationOn";
    std::string vibrationOffSprite = "vibrationOff";

    // Booster panels and stock counts.
    engine::Ref<engine::GameObject> hintInfo;
    // Heights (anchored y) a booster's note may take: the first where it hides no car, signal or walk,
    // else the last.
    std::vector<float> boosterInfoHeights;
    engine::Ref<engine::GameObject> helicopterInfo;
    engine::Ref<engine::Text> hintNumText;
    engine::Ref<engine::Text> helicopterNumText;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    // The level badge.
    void ShowLevelNumber(long long number);
    void SetNumberOfMovesPanel();
    void TurnOffLevelNumberImage();
    void SetMovesCountText(int movesCount);

    // Completion.
    void CompleteLevel();
    void AddCoins();
    void ShowLevelCompleteAds();
    void NextLevelWithAnimation();
    void ShowGiftScreen();
    // The coin reward of the level being played: its cars, plus the boss bonus on a boss level.
    int LevelReward() const;

    // Failure and revive.
    void ShowFailedScreen(bool isPedestrian, bool isCollisions, bool isNumOfMoves);
    void HideFailedScreen();
    void OnClickReviveWithCoins();
    void OnClickReviveWithAd();
    void ReviveWithAd();
    void RestartLevel();

    // Skip and boss levels.
    void OnClickSkipLevel();
    void CompleteLevelReward();
    void ShowBossLevelScreen();
    void HideBossLevelScreen();
    void OnClick_BossLevelPlay();
    void OnClick_BossLevelSkip();
    void BossLevelPlayReward();

    // Settings and home.
    void OnClickSettingsButton();
    void CloseSettingsScreen();
    void SetupSettingsButtons();
    void OnClickSoundButton();
    void OnClickVibrationButton();
    void OnClickHomeButton();

    // Booster panels.
    void HintInfoSetActive(bool activate);
    // Moves a note to the first of `boosterInfoHeights` where it covers nothing of the board in play.
    void PlaceClearOfCars(engine::GameObject* note) const;
    void HelicopterInfoSetActive(bool activate);
    void SetHintNumText();
    void SetHelicopterNumText();

    bool levelCompleted() const { return levelCompleted_; }

    static void StaticReset();

  private:
    engine::Seq CompletionSequence();
    engine::Seq NextLevelSequence();
    engine::Seq ShowSkipLevelLater();
    engine::Seq ConfettiBursts();
    void PlayConfettiCopy();
    static long long LevelNumber();
    static void Show(const engine::Ref<engine::GameObject>& object, bool active);
    static void LogEvent(const std::string& name);
    static void PlayButtonSound();
    static void ShowMessage(const std::string& message);
    static void Revive();
    bool LevelWonOrLeaving() const;
    void ShowCoinBalance();
    bool levelCompleted_ = false;
    bool leavingLevel_ = false;
};

}  // namespace lotbreak
