// The level screen's controls: badge, settings screen and its switches, the home button.
#include "LevelFlowFixture.h"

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
        SetUp();
        Play(c.level);
        EXPECT_EQ(Active("firstLevelText"), c.firstLevelText);
        EXPECT_EQ(Ui()->levelNumberText->text, "Level " + std::to_string(c.level));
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
    EXPECT_EQ(UserData::currentLevelIndex, 4);
    EXPECT_EQ(StoredInt(UserData::prefs_currentLevelIndex), 4);
    EXPECT_EQ(UserData::coins, 20);
    EXPECT_EQ(Events("Level_Complete_Level_5"), 0);
    EXPECT_EQ(Events("Level_Fail_Level_5"), 0);
    engine::SceneManager::LoadScene("Game");
    Frames(2);
    EXPECT_EQ(Ui()->levelNumberText->text, "Level 5");
}
