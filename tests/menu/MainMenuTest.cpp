/*
 * Checks the main menu as a player meets it: which screen opens by itself, what the buttons show,
 * store and report, and how a race or the level scene starts. The tests write the store, open the
 * menu scene, and then look at it or press its buttons. A level number is the stored index plus 1.
 * The button tests start at level 6 or 16, where no screen opens by itself and covers the menu.
 */
#include "engine/Button.h"
#include "game/levelflow/DialogueManager.h"
#include "game/menu/LevelButtonsManager.h"
#include "game/menu/MainMenu.h"
#include "game/playerdata/UserData.h"
#include "menu/MenuFixture.h"
#include "sdk/Steering.h"

namespace {
using lotbreak::MainMenu;
using lotbreak::UserData;

class MainMenuTest : public GameSceneTest {
  protected:
    // A first launch with only these stored values.
    void Fresh(int levelIndex) {
        // Values such as UserData::isChallengeLevel are static and outlive a scene, so wiping the
        // store alone would not make a first launch.
        engine::ResetProcessState();
        Store().DeleteAll();
        Store().SetInt("currentLevelIndex", levelIndex);
    }
    static bool MenuBack() {
        auto* menu = MainMenu::Instance.get();
        return menu && menu->backButton && menu->backButton->activeInHierarchy();
    }
};

TEST_F(MainMenuTest, OpeningStepsOpenTheRightScreenForTheLevelNumber) {
    struct Case {
        const char* what;
        int levelIndex;
        bool raceRunning;
        bool racePanel;
        bool leagueStart;
    };
    const Case cases[] = {
        {"L5 opens the race panel", 4, false, true, false},
        {"L5 with a race running opens nothing", 4, true, false, false},
        {"L6 opens nothing", 5, false, false, false},
        {"L10 opens the race panel", 9, false, true, false},
        {"L13 shows the league start screen", 12, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(c.levelIndex);
        Store().SetInt("isLevelRaceInProgress", c.raceRunning ? 1 : 0);
        Store().SetInt("coins", 275);
        // Stands for a challenge left over from before, so that the menu has something to clear.
        UserData::isChallengeLevel = true;
        Open("MainMenu");
        ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
        EXPECT_EQ(Events("MainMenu"), 1);
        EXPECT_EQ(TextOf("coinsText"), "275");
        EXPECT_FALSE(UserData::isChallengeLevel);
        EXPECT_EQ(Active("levelRace"), c.racePanel);
        EXPECT_EQ(MenuBack(), c.racePanel);
        EXPECT_EQ(Events("Auto_Level_Race_Panel_Shown"), c.racePanel ? 1 : 0);
        EXPECT_EQ(Active("trophyLeagueStart"), c.leagueStart);
        // Either screen hides the main menu, so it shows only in the cases that open nothing.
        EXPECT_EQ(Active("mainMenu"), !c.racePanel && !c.leagueStart);
        EXPECT_EQ(LogHas("Trophy League Start"), c.leagueStart);
    }
}

TEST_F(MainMenuTest, LeagueStartScreenShowsOnEveryVisitAtItsLevelJoinedOrNot) {
    Fresh(12);
    // The table above covers a player who has not joined the league. This one has, and the screen
    // must still come up both times; going through the game scene makes the second opening a new
    // visit.
    Store().SetInt("isTrophyOn", 1);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        Open("Game");
        Open("MainMenu");
        EXPECT_TRUE(Active("trophyLeagueStart"));
        EXPECT_FALSE(Active("mainMenu"));
    }
}

TEST_F(MainMenuTest, AfterAWonLevelTheMenuSeesItsNumberAndTheMapThenAdvances) {
    Fresh(3);
    Open("Game");
    // The order inside the menu's opening matters here: the opening steps read level 4 first, and
    // the map moves the index from 3 to 4 afterwards. The other way round they would see level 5
    // and open the race panel one visit too early.
    lotbreak::LevelButtonsManager::playCompletedAnimation = true;
    Open("MainMenu");
    // The opening steps saw L = 4: no race panel, though the index now says level 5.
    EXPECT_FALSE(Active("levelRace"));
    EXPECT_EQ(Events("Auto_Level_Race_Panel_Shown"), 0);
    EXPECT_EQ(UserData::currentLevelIndex, 4);
    EXPECT_EQ(Store().GetInt("currentLevelIndex", -1), 4);
    // The visit uses the flag up; left standing, it would advance the index again on the next one.
    EXPECT_FALSE(lotbreak::LevelButtonsManager::playCompletedAnimation);

    // A visit without a win advances nothing; now L = 5 opens the race panel.
    Open("Game");
    Open("MainMenu");
    EXPECT_EQ(Store().GetInt("currentLevelIndex", -1), 4);
    EXPECT_TRUE(Active("levelRace"));
}

TEST_F(MainMenuTest, PlayStartsOneBackgroundLoadOfTheLevelScene) {
    Fresh(5);
    Open("MainMenu");
    // Taken once the menu is open, so that the menu's own load is left out and exactly one more
    // may follow.
    const int loads = engine::SceneManager::loadCount();
    auto* play = Get<engine::Button>("playButton");
    ASSERT_TRUE(play->Press());
    EXPECT_FALSE(play->Press());              // no longer interactable
    MainMenu::Instance->OnClickPlayButton();  // nor does a direct second call load again
    EXPECT_TRUE(Active("loadingBar"));
    // One event for three tries: the direct call gets past the button's own check, so the handler
    // itself has to refuse it.
    EXPECT_EQ(Events("On_Click_Play_Button"), 1);
    Frames(3);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Game");
    EXPECT_EQ(engine::SceneManager::loadCount(), loads + 1);
}

TEST_F(MainMenuTest, PanelButtonsOpenTheirPanelWithTheBackButtonAndBackCloses) {
    struct Case {
        const char* handler;
        const char* panel;
        const char* event;
    };
    const Case cases[] = {
        {"OnClickShopButton", "shop", "On_Click_Shop_Button"},
        {"OnClickSpinWheelButton", "spinWheel", "On_Click_Spin_Wheel_Button"},
        {"OnClickDailyQuestButton", "dailyQuestScreen", "On_Click_Daily_Quest_Button"},
        {"OnClickChallengeModeButton", "challengeModeScreen", "On_Click_Challenge_Mode_Button"},
        {"OnClickSettingsButton", "settings", "On_Click_Settings_Button"},
        {"OnClickLevelRaceButton", "levelRace", "On_Click_Level_Race_Button"},
    };
    Fresh(5);
    Open("MainMenu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // Opening and closing each play the sound once, hence one and then two more than this
        // count. Taking it anew for each row keeps earlier rows out.
        const int sounds = SoundsPlayed("button");
        ASSERT_TRUE(Click(c.handler));
        EXPECT_EQ(SoundsPlayed("button"), sounds + 1);
        EXPECT_TRUE(Active(c.panel));
        EXPECT_FALSE(Active("mainMenu"));
        EXPECT_TRUE(MenuBack());
        EXPECT_EQ(Events(c.event), 1);
        ASSERT_TRUE(Click("BackToMainMenu"));
        EXPECT_EQ(SoundsPlayed("button"), sounds + 2);
        EXPECT_FALSE(Active(c.panel));
        EXPECT_TRUE(Active("mainMenu"));
        EXPECT_FALSE(MenuBack());
    }
}

TEST_F(MainMenuTest, SwitchesStoreTheirStateShowTheirFaceAndSendTheirEvent) {
    struct Case {
        const char* button;
        const char* key;
        const char* image;
        const char* onFace;
        const char* offFace;
        const char* onEvent;
        const char* offEvent;
    };
    const Case cases[] = {
        {"OnClickSoundButton", "isSound", "soundButtonImage", "soundOn", "soundOff",
         "OnClick_SoundOn_MainMenu_Scene", "OnClick_SoundOff_MainMenu_Scene"},
        {"OnClickVibrationButton", "isVibrate", "vibrationButtonImage", "vibrationOn", "vibrationOff",
         "OnClick_VibrationOn_MainMenu_Scene", "OnClick_VibrationOff_MainMenu_Scene"},
    };
    Fresh(5);
    Open("MainMenu");
    ASSERT_TRUE(Click("OnClickSettingsButton"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The store was wiped and the on face shows, so a switch is on by default. The first press
        // then writes 0 and the second 1.
        EXPECT_EQ(Get<engine::Image>(c.image)->sprite, c.onFace);
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(Store().GetInt(c.key, -1), 0);
        EXPECT_EQ(Get<engine::Image>(c.image)->sprite, c.offFace);
        EXPECT_EQ(Events(c.offEvent), 1);
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(Store().GetInt(c.key, -1), 1);
        EXPECT_EQ(Get<engine::Image>(c.image)->sprite, c.onFace);
        EXPECT_EQ(Events(c.onEvent), 1);
    }
    // A stored "off" shows the off face when the panel opens.
    Relaunch();
    // Written after the relaunch and before the menu opens, so the off face can come only from the
    // store.
    Store().SetInt("isSound", 0);
    Open("MainMenu");
    ASSERT_TRUE(Click("OnClickSettingsButton"));
    EXPECT_EQ(Get<engine::Image>("soundButtonImage")->sprite, "soundOff");
}

TEST_F(MainMenuTest, FirstRaceIsFreeAndLaterOnesNeedARewardedAd) {
    Fresh(5);
    Open("MainMenu");
    ASSERT_TRUE(Click("OnClickLevelRaceButton"));
    EXPECT_TRUE(Active("startText_LevelRace"));
    EXPECT_FALSE(Active("startWithAdText_LevelRace"));
    ASSERT_TRUE(Click("OnClickLevelRaceStartButton"));
    EXPECT_EQ(Events("OnClick_Level_Race_Start"), 1);
    // The two flags live for different times: this one stays set once the free race is taken and
    // decides which start text shows, while the next one holds only as long as a race runs.
    EXPECT_EQ(Store().GetInt("isLevelRacePlayedOnce", -1), 1);
    EXPECT_EQ(Store().GetInt("isLevelRaceInProgress", -1), 1);
    EXPECT_FALSE(Active("levelRace"));
    EXPECT_EQ(sdk::AdRequestLog::Count("RaceStart"), 0);

    // The race ended; after a relaunch the flag that the free race is used up holds.
    Relaunch();
    Store().SetInt("isLevelRaceInProgress", 0);
    Open("MainMenu");
    Run(3);  // the rewarded ad loads
    ASSERT_TRUE(Click("OnClickLevelRaceButton"));
    EXPECT_TRUE(Active("startWithAdText_LevelRace"));
    EXPECT_FALSE(Active("startText_LevelRace"));
    ASSERT_TRUE(Click("OnClickLevelRaceStartButton"));
    EXPECT_EQ(Events("OnClick_Level_Race_Start_AD"), 1);
    EXPECT_EQ(sdk::AdRequestLog::Count("RaceStart"), 1);
    // With an ad, the press only sends the request. The race starts during the three seconds run
    // below, and until then it must not count as running.
    EXPECT_FALSE(UserData::isLevelRaceInProgress);
    Run(3);
    EXPECT_TRUE(UserData::isLevelRaceInProgress);
    EXPECT_EQ(Store().GetInt("isLevelRaceInProgress", -1), 1);
}

TEST_F(MainMenuTest, RaceAdNotAvailableSaysSoAndStartsNothing) {
    Fresh(5);
    // Marks the free race as used, so that the start needs an ad. Fill is switched off before the
    // menu opens, so no ad can have loaded by the time of the press.
    Store().SetInt("isLevelRacePlayedOnce", 1);
    sdk::Steering::Current().fill = false;
    Open("MainMenu");
    Run(3);
    ASSERT_TRUE(Click("OnClickLevelRaceButton"));
    ASSERT_TRUE(Click("OnClickLevelRaceStartButton"));
    // The event counts the press, not an ad that was shown.
    EXPECT_EQ(Events("OnClick_Level_Race_Start_AD"), 1);
    auto* dialogue = lotbreak::DialogueManager::Instance.get();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->ShownText(), "Reward not available");
    Run(3);
    EXPECT_FALSE(UserData::isLevelRaceInProgress);
    // An absent key, rather than a stored 0, proves that nothing was written. Three more seconds
    // have run by now, so a late start would show up too.
    EXPECT_FALSE(Store().HasKey("isLevelRaceInProgress"));
    EXPECT_TRUE(Active("levelRace"));
}

TEST_F(MainMenuTest, TrophyButtonOpensTheStartScreenUntilJoinedThenTheTable) {
    Fresh(15);
    Open("MainMenu");
    ASSERT_TRUE(Click("OnClickTrophyButton"));
    EXPECT_TRUE(Active("trophyLeagueStart"));
    EXPECT_FALSE(Active("trophyLeagueScreen"));
    EXPECT_EQ(Events("On_Click_Trophy_Button"), 1);
    // Until isTrophyOn is set, the trophy button leads to the start screen. Continue sets it in
    // memory and in the store and goes straight on to the table, which later presses open
    // directly.
    ASSERT_TRUE(Click("OnClickContinue"));
    EXPECT_TRUE(UserData::isTrophyOn);
    EXPECT_EQ(Store().GetInt("isTrophyOn", -1), 1);
    EXPECT_FALSE(Active("trophyLeagueStart"));
    EXPECT_TRUE(Active("trophyLeagueScreen"));
    // The settings button is hidden while the table is open and comes back with the menu.
    EXPECT_FALSE(Active("settingButton"));
    ASSERT_TRUE(Click("OnClickBackButton"));
    EXPECT_FALSE(Active("trophyLeagueScreen"));
    EXPECT_TRUE(Active("mainMenu"));
    EXPECT_TRUE(Active("settingButton"));

    ASSERT_TRUE(Click("OnClickTrophyButton"));
    EXPECT_FALSE(Active("trophyLeagueStart"));
    EXPECT_TRUE(Active("trophyLeagueScreen"));
    // The menu's clock caption follows the league clock once joined.
    Frames(1);
    EXPECT_EQ(TextOf("leagueTimeText"), "5d 5h");
}

}  // namespace
