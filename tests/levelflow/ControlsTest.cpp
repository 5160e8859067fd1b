// The level screen's controls: badge, settings screen and its switches, the home button.
#include "LevelFlowFixture.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"

using lotbreak::UserData;
using lotbreak::Vehicle;

TEST_F(LevelFlowTest, StartShowsTheBadgeFirstLevelTextAndSendsTheStartEvent) {
    struct Case {
        int level;
        bool firstLevelText;
        bool movesForm;
    };
    for (Case c : {Case{1, true, false}, Case{10, false, false}, Case{11, false, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Each case has its own SetUp and TearDown inside the pair gtest runs around the test, so
        // both must bear being called twice in a row.
        SetUp();
        Play(c.level);
        EXPECT_EQ(Active("firstLevelText"), c.firstLevelText);
        EXPECT_EQ(Ui()->levelNumberText->text, "Level " + std::to_string(c.level));
        // Of the three levels only 11 shows a moves count; level 10 shows neither text.
        EXPECT_EQ(Active("movesCountText"), c.movesForm);
        if (c.movesForm) {
            EXPECT_EQ(Ui()->movesCountText->text, "moves: 13");
        }
        EXPECT_EQ(Events("Level_Start_Level_" + std::to_string(c.level)), 1);
        TearDown();
    }
}

TEST_F(LevelFlowTest, SettingsScreenBlocksTapsOnCarsUntilClosed) {
    Play(12);
    Click("OnClickSettingsButton");
    EXPECT_TRUE(Active("settingsScreen"));
    EXPECT_EQ(Events("OnClick_Settings_Game_Scene"), 1);
    // The same car is tapped again after closing, where it does move, so its standing still here
    // is due to the screen and not to a blocked way. The count stays at 13 now and drops to 12
    // then.
    Tap("Car_1");
    Run(0.2);
    EXPECT_FALSE(Car("Car_1")->canMove);
    EXPECT_EQ(Manager()->movesCount, 13);
    Click("CloseSettingsScreen");
    EXPECT_FALSE(Active("settingsScreen"));
    Tap("Car_1");
    EXPECT_TRUE(Car("Car_1")->canMove);
    EXPECT_EQ(Manager()->movesCount, 12);
}

TEST_F(LevelFlowTest, SoundSwitchPlaysTheButtonSoundOnlyWhenTurningSoundOff) {
    Play(3);
    Click("OnClickSettingsButton");
    // Opening the settings already played the sound once. That is the base for the counts below:
    // switching off makes it 2, and switching on leaves it at 2.
    ASSERT_EQ(SoundsPlayed("button"), 1);
    Click("OnClickSoundButton");
    EXPECT_FALSE(UserData::isSound);
    EXPECT_EQ(StoredInt(UserData::prefs_isSound), 0);
    EXPECT_EQ(SoundsPlayed("button"), 2) << "switching off sounds once";
    EXPECT_EQ(Ui()->soundButtonImage->sprite, "soundOff");
    EXPECT_EQ(Events("OnClick_SoundOff_Game_Scene"), 1);
    Click("OnClickSoundButton");
    EXPECT_TRUE(UserData::isSound);
    EXPECT_EQ(StoredInt(UserData::prefs_isSound), 1);
    EXPECT_EQ(SoundsPlayed("button"), 2) << "switching on sounds nothing";
    EXPECT_EQ(Ui()->soundButtonImage->sprite, "soundOn");
    EXPECT_EQ(Events("OnClick_SoundOn_Game_Scene"), 1);
}

TEST_F(LevelFlowTest, VibrationSwitchIsStoredAndShown) {
    Play(3);
    Click("OnClickSettingsButton");
    Click("OnClickVibrationButton");
    EXPECT_FALSE(UserData::isVibrate);
    EXPECT_EQ(StoredInt(UserData::prefs_isVibrate), 0);
    EXPECT_EQ(Ui()->vibrationButtonImage->sprite, "vibrationOff");
    EXPECT_EQ(Events("OnClick_VibrationOff_Game_Scene"), 1);
    // Closing and opening again checks that the picture still matches the setting and not only the
    // last click.
    Click("CloseSettingsScreen");
    Click("OnClickSettingsButton");
    EXPECT_EQ(Ui()->vibrationButtonImage->sprite, "vibrationOff");
}

TEST_F(LevelFlowTest, HomeLeavesAtOnceAndTheSameLevelComesBack) {
    Play(5, 20);
    Click("OnClickHomeButton");
    EXPECT_EQ(AdRequests("Home"), 1);
    EXPECT_EQ(Events("OnClick_Home_Game_Scene"), 1);
    Frames(1);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    // The stored index is one below the level number, so level 5 is index 4. Going home leaves it
    // there, and the two zero event counts below show that it is neither a win nor a loss.
    EXPECT_EQ(UserData::currentLevelIndex, 4);
    EXPECT_EQ(StoredInt(UserData::prefs_currentLevelIndex), 4);
    EXPECT_EQ(UserData::coins, 20);
    EXPECT_EQ(Events("Level_Complete_Level_5"), 0);
    EXPECT_EQ(Events("Level_Fail_Level_5"), 0);
    // The closing event comes only after the menu is already showing, so it needs time of its own
    // before it is counted.
    Run(1);
    EXPECT_EQ(Events("Home_Game_Scene_Interstitial_Shown"), 1) << "sent when the interstitial has closed";
    engine::SceneManager::LoadScene("Game");
    Frames(2);
    EXPECT_EQ(Ui()->levelNumberText->text, "Level 5");
}

namespace {
// A real screen tap at the centre of a UI element, as a finger would give it.
void TapScreenOn(engine::GameObject* element) {
    auto* rect = element->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // The element's rectangle is in the canvas's reference units and the tap in screen ones, hence
    // the conversion. The tap is only queued here; the step after it lets the engine handle it
    // before the caller checks.
    engine::Input::QueueTap(engine::Canvas::ReferenceToScreen(rect->CanvasRect().center()));
    engine::Engine::Step();
}
// Finds an active button by its bound method within one screen, as another screen may bind the
// same method. It returns null when there is none, and the named screen must exist.
engine::GameObject* ButtonUnder(const std::string& screen, const std::string& method) {
    for (engine::GameObject* g : engine::World::Objects()) {
        auto* b = g->GetComponent<engine::Button>();
        if (b && b->BindsMethod(method) && g->activeInHierarchy() &&
            g->transform()->IsChildOf(engine::World::FindByName(screen)->transform()))
            return g;
    }
    return nullptr;
}
}  // namespace

TEST_F(LevelFlowTest, FailedScreenCoversTheBoardButOffersItsOwnWayHome) {
    Play(3);
    // This first tap proves that the button answers at this spot, so the same tap doing nothing
    // later can only come from the failed screen.
    TapScreenOn(engine::World::FindByName("settingsButton"));
    ASSERT_TRUE(Active("settingsScreen")) << "a tap on the open board's controls reaches them";
    Click("CloseSettingsScreen");
    // Taking away all the moves that are left loses the level without driving a car.
    Manager()->SubtractNumberOfMoves(Manager()->movesCount);
    Frames(1);
    ASSERT_TRUE(Active("failedScreen"));
    TapScreenOn(engine::World::FindByName("settingsButton"));
    EXPECT_FALSE(Active("settingsScreen")) << "the level screen's controls lie under the failed screen";
    engine::GameObject* home = ButtonUnder("failedScreen", "OnClickHomeButton");
    ASSERT_NE(home, nullptr);
    TapScreenOn(home);
    Frames(1);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
}

// Between the last car leaving and the completion screen covering the controls, the home button must
// not cut the completion short: the reward and the level map's advance would be lost.
TEST_F(LevelFlowTest, HomeRightAfterCompletionLetsTheCompletionFinish) {
    Play(5, 20);
    Key("T");
    // Pressed with no frame run in between, while the scene is still Game and the completion has
    // only begun.
    Click("OnClickHomeButton");
    Frames(1);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Game");
    EXPECT_EQ(AdRequests("Home"), 0);
    Run(6);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    // The 20 coins from the start plus a reward of 3 make 23, and the index goes from 4 to 5.
    EXPECT_EQ(UserData::coins, 23);
    EXPECT_EQ(UserData::currentLevelIndex, 5);
}

// A damaged store with the largest integer as the level index: the level is played as the highest
// level number the game keeps, never as a negative one, and its win advances nothing past it.
TEST_F(LevelFlowTest, HugeStoredLevelIndexPlaysTheHighestLevelNumber) {
    // Stored before the boot so that the game starts up with it. The level number is the index
    // plus one, and 2147483647 plus one does not fit a 32-bit int, so the index has to be capped
    // before the number is made.
    engine::SettingsStore::Current().SetInt(lotbreak::UserData::prefs_currentLevelIndex, 2147483647);
    BootToFirstScene(30);
    engine::SceneManager::LoadScene("Game");
    Frames(2);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Game");
    EXPECT_EQ(Ui()->levelNumberText->text, "Level 1000000000");
    EXPECT_EQ(Events("Level_Start_Level_1000000000"), 1);
    Key("T");
    Run(3);
    Click("OnClickContinueButton");  // a league level: its table leads on
    Run(2);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    // The win would normally raise the index by one; at the cap it must stay where it is.
    EXPECT_EQ(lotbreak::UserData::currentLevelIndex, lotbreak::UserData::maxLevelIndex);
    EXPECT_EQ(Events("Level_Complete_Level_1000000000"), 1);
}
