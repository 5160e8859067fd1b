/*
 * Checks the timed trophy bonus from the menu button through the rewarded ad to doubled rewards in
 * levels. Watching the ad sets isTrophyMultiplierOn and starts a 900 second countdown, which goes
 * on through scene changes but not through a relaunch. The button is offered from level 19 while
 * no period runs; at the end of a period the menu keeps its look until it is loaded again. The
 * level tests at the end use another fixture, since they play whole levels.
 */
#include <string>

#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "game/events/TrophyMultiplier.h"
#include "game/levelflow/GameUIController.h"
#include "game/menu/MainMenu.h"
#include "game/playerdata/UserData.h"
#include "levelflow/LevelFlowFixture.h"
#include "menu/MenuFixture.h"
#include "sdk/Steering.h"

namespace {
using lotbreak::MainMenu;
using lotbreak::TrophyMultiplier;
using lotbreak::UserData;

class TrophyMultiplierTest : public GameSceneTest {
  protected:
    static TrophyMultiplier& Multiplier() { return *TrophyMultiplier::Instance; }
    // The menu at level `level`, its rewarded ad loaded.
    void OpenMenu(int level) {
        Store().SetInt("currentLevelIndex", level - 1);
        Open("MainMenu");
        Run(3);
    }
    static void ReloadMenu() {
        Open("Game");
        Open("MainMenu");
    }
    static bool ButtonShown() { return MainMenu::Instance->multiplierButton->activeSelf(); }
    // True only when all elements are on, and false for an empty list, which the loop alone would
    // pass. A false result therefore means at least one is off.
    static bool ElementsShown() {
        bool all = true;
        for (const auto& e : MainMenu::Instance->multiplierElements) all = all && e->activeSelf();
        return all && !MainMenu::Instance->multiplierElements.empty();
    }
    static std::string TimerText() { return MainMenu::Instance->playButtonTimerText->text; }
    // Taps the button and runs until the watched ad has closed.
    static void WatchAd() {
        // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test too. The wait is at most 600 frames, ten seconds.
        ASSERT_TRUE(Click("multiplierButton"));
        for (int i = 0; i < 600 && !UserData::isTrophyMultiplierOn; ++i) Frames(1);
        ASSERT_TRUE(UserData::isTrophyMultiplierOn);
    }
};

TEST_F(TrophyMultiplierTest, ButtonIsOfferedFromLevelNineteenAndHiddenWhileRunning) {
    struct Case {
        int level;
        bool running;
        bool shown;
    };
    for (Case c : {Case{18, false, false}, Case{19, false, true}, Case{40, false, true},
                   Case{19, true, false}, Case{40, true, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.running ? " running" : ""));
        Store().SetInt("currentLevelIndex", c.level - 1);
        Open("MainMenu");
        if (c.running) {
            // Started directly, without an ad, so the button shown before is still there; the
            // reload lets the menu set itself up for a running period.
            Multiplier().StartTrophyMultiplier();
            ReloadMenu();
        }
        EXPECT_EQ(ButtonShown(), c.shown);
        EXPECT_EQ(ElementsShown(), c.running);
        Relaunch();
    }
}

TEST_F(TrophyMultiplierTest, OneTapIsOneAdRequestAfterManyMenuVisitsAndStartsThePeriod) {
    OpenMenu(21);
    // Each visit is a chance to add one more tap handler; with handlers piling up, a single tap
    // would send several ad requests.
    for (int i = 0; i < 3; ++i) ReloadMenu();
    Run(3);
    ASSERT_TRUE(ButtonShown());
    ASSERT_NO_FATAL_FAILURE(WatchAd());
    EXPECT_EQ(AdRequests("TrophyMultiplier"), 1);
    EXPECT_EQ(Events("On_Click_Trophy_Multiplier"), 1);
    EXPECT_EQ(Events("Started_Trophy_Multiplier_RV_Ad"), 1);
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(ElementsShown());
    EXPECT_TRUE(Active("multiplierElements_1"));
    EXPECT_EQ(TimerText(), "") << "the first display comes a second after the start";
    Run(1);
    // The display rounds down to whole seconds: 900 - 1 = 899 is 14m 59s, and a minute later 839
    // is 13m 59s.
    EXPECT_EQ(TimerText(), "14m 59s");
    Run(60);
    EXPECT_EQ(TimerText(), "13m 59s");
}

// A menu whose button is not bound in the scene gets one tap handler per screen, however often the
// references are taken again.
TEST_F(TrophyMultiplierTest, AnUnboundButtonIsBoundOncePerScreen) {
    OpenMenu(21);
    engine::GameObject* plain = engine::World::Create("plainMultiplierButton");
    auto* button = plain->AddComponent<engine::Button>();
    MainMenu::Instance->multiplierButton = plain;
    // With the GetReferences call below, the button is offered for binding four times, yet one
    // press may send only one request.
    for (int i = 0; i < 3; ++i) Multiplier().SetMultiplierButton();
    Multiplier().GetReferences();
    ASSERT_TRUE(button->Press());
    EXPECT_EQ(AdRequests("TrophyMultiplier"), 1);
}

TEST_F(TrophyMultiplierTest, AnAdNotAvailableSaysSoAndChangesNothing) {
    sdk::Steering::Current().fill = false;
    OpenMenu(21);
    ASSERT_TRUE(Click("multiplierButton"));
    EXPECT_EQ(Dialogue(), "Reward not available");
    Run(2);
    EXPECT_FALSE(UserData::isTrophyMultiplierOn);
    EXPECT_TRUE(ButtonShown());
    EXPECT_FALSE(ElementsShown());
}

// The period runs on the kept object through a level, ends after 900 s, and a second one lasts as
// long; the button comes back with the next menu.
TEST_F(TrophyMultiplierTest, APeriodLastsFifteenMinutesThroughLevelsAndASecondOneAsLong) {
    OpenMenu(21);
    for (int period = 1; period <= 2; ++period) {
        SCOPED_TRACE("period " + std::to_string(period));
        ASSERT_NO_FATAL_FAILURE(WatchAd());
        Open("Game");
        // Stops two seconds short of the 900, so the period must still run in the reopened menu
        // and end there within the next two. The second pass proves that nothing of the first
        // countdown shortens the new one.
        Run(898);
        EXPECT_TRUE(UserData::isTrophyMultiplierOn);
        Open("MainMenu");
        EXPECT_FALSE(ButtonShown());
        EXPECT_TRUE(ElementsShown());
        Run(2);
        EXPECT_FALSE(UserData::isTrophyMultiplierOn);
        EXPECT_TRUE(LogHas("Countdown has reached zero!"));
        EXPECT_EQ(TimerText(), "00m 00s");
        EXPECT_TRUE(ElementsShown()) << "until the menu is loaded again";
        EXPECT_FALSE(ButtonShown());
        ReloadMenu();
        // Gives the next rewarded ad time to load, as the second pass taps the button at once.
        Run(3);
        EXPECT_TRUE(ButtonShown());
        EXPECT_EQ(Events("Started_Trophy_Multiplier_RV_Ad"), period);
    }
}

TEST_F(TrophyMultiplierTest, ARelaunchEndsThePeriod) {
    OpenMenu(21);
    ASSERT_NO_FATAL_FAILURE(WatchAd());
    Relaunch();
    Open("MainMenu");
    EXPECT_FALSE(UserData::isTrophyMultiplierOn);
    EXPECT_TRUE(ButtonShown());
    EXPECT_FALSE(ElementsShown());
    // The flag lives in memory alone; were it stored, the bonus would come back after a relaunch.
    EXPECT_FALSE(Store().HasKey("isTrophyMultiplierOn"));
}

TEST_F(TrophyMultiplierTest, TimeLeftShowsMinutesAndSecondsOnly) {
    // Hours are dropped, not carried into the minutes: 3661 is 61 minutes and 1 second but reads
    // 01m 01s. Part seconds are cut off, and negative time reads as zero.
    const std::pair<float, const char*> cases[] = {{900, "15m 00s"}, {899, "14m 59s"},  {59.5f, "00m 59s"},
                                                   {0, "00m 00s"},   {3661, "01m 01s"}, {-3, "00m 00s"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TrophyMultiplier::FormatTime(seconds), text) << seconds;
}

TEST_F(TrophyMultiplierTest, ASecondMultiplierRemovesItself) {
    OpenMenu(21);
    TrophyMultiplier* first = TrophyMultiplier::Instance.get();
    engine::GameObject* copy = engine::World::Create("TrophyMultiplier_copy");
    copy->AddComponent<TrophyMultiplier>();
    Frames(2);
    EXPECT_EQ(TrophyMultiplier::Instance.get(), first);
    EXPECT_EQ(engine::World::FindByName("TrophyMultiplier_copy"), nullptr);
}

class TrophyMultiplierLevelTest : public LevelFlowTest {};

// Double trophies while the period runs, in the level scene that follows the menu where it began.
TEST_F(TrophyMultiplierLevelTest, LevelsWonDuringThePeriodEarnDoubleTrophies) {
    struct Case {
        int level;
        bool during;
        int trophies;
    };
    for (Case c : {Case{15, true, 20}, Case{17, true, 60}, Case{15, false, 10}, Case{17, false, 30}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.during ? " during" : " after"));
        // SetUp and TearDown are called by hand, besides the test framework's own calls, so each
        // case starts with no trophies and the total equals the one reward.
        SetUp();
        Play(c.level, 0, 3, [&] {
            ASSERT_NE(TrophyMultiplier::Instance.get(), nullptr);
            TrophyMultiplier::Instance->StartTrophyMultiplier();
            // Runs the whole period out before the level starts, so the win earns the plain
            // reward: 30 at level 17 instead of 60.
            if (!c.during) Run(900);
        });
        EXPECT_EQ(UserData::isTrophyMultiplierOn, c.during);
        Key("T");
        EXPECT_EQ(Ui()->currentTrophyReward, c.trophies);
        EXPECT_EQ(UserData::userTrophies, c.trophies);
        TearDown();
    }
}

}  // namespace
