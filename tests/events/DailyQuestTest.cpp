/*
 * Plays the daily quests through the menu and level scenes: tests store counters, open the screen,
 * press buttons and let game time run, then compare texts, stars, coins and stored values.
 * Counters decide which rows can be claimed, a claim or a gift adds stars, and stars that pass a
 * chest's mark start a timed payout. Values to be loaded must be in the store before the scene
 * opens; values set on UserData or the manager later act on the running screen. SingleQuestTest
 * uses the same setup for the one-quest panel inside a level.
 */
#include <cmath>

#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "game/board/Vehicle.h"
#include "game/events/CustomDailyQuest.h"
#include "game/events/DailyQuestManager.h"
#include "game/events/QuestObject.h"
#include "game/levelflow/GameUIController.h"
#include "game/playerdata/UserData.h"
#include "menu/MenuFixture.h"
#include "sdk/Steering.h"

namespace {
using lotbreak::DailyQuestManager;
using lotbreak::QuestObject;
using lotbreak::UserData;

// The scene's quests: 1 helicopters 3 → 5 stars, 2 hints 3 → 5, 3 spins 2 → 5, 4 boss level 1 → 10,
// 5 levels 5 → 10, 6 challenge levels 2 → 15; chests at 10 (50 coins), 25 (100 coins, 1 helicopter)
// and 50 (250 coins, 2 helicopters).
class DailyQuestTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Store().SetInt("currentLevelIndex", 11);  // level 12: quests unlocked, no panel opens by itself
        Store().SetString("LastLoginDate", "2026-01-01");  // no daily reward panel today
    }
    // The menu with the quest screen shown, its rows started.
    static void OpenQuests() {
        Open("MainMenu");
        ASSERT_TRUE(Click("OnClickDailyQuestButton"));
        Frames(1);
    }
    static DailyQuestManager* Manager() { return DailyQuestManager::Instance.get(); }
    // Rows are numbered from 1, while the stored claims and the manager's quests count from 0.
    // Gives null when no such row is found.
    static QuestObject* Row(int n) {
        auto* g = engine::World::FindByName("DailyQuest_" + std::to_string(n), false);
        return g ? g->GetComponent<QuestObject>() : nullptr;
    }
    static bool Claimable(int n) {
        auto* row = Row(n);
        return row && row->claimButton && row->claimButton->interactable;
    }
    // False when the row or its button is missing or the press is refused. The frame run
    // afterwards counts in tests that measure time from the claim.
    static bool ClaimRow(int n) {
        auto* row = Row(n);
        if (!row || !row->claimButton || !row->claimButton->Press()) return false;
        Frames(1);
        return true;
    }
    static bool ChestShown(int n) { return Active("giftGameObject_" + std::to_string(n)); }
    // Canvas coordinates make objects under different parents comparable.
    static engine::Vec2 CentreOf(engine::GameObject* g) {
        return g->GetComponent<engine::RectTransform>()->CanvasRect().center();
    }
};

TEST_F(DailyQuestTest, TheScreenRefreshesFromTheUnlockLevelAndTheLevelQuestCountsFromTheStartLevel) {
    struct Case {
        int levelIndex;
        bool rows;
        const char* levelProgress;
        bool levelDone;
    };
    // Quests appear from index 9. The level quest counts index - 10, held between 0 and 5: 9 and
    // 10 give 0/5, 11 gives 1/5, 14 gives 4/5, and 40 stays at 5/5.
    const Case cases[] = {
        {8, false, "", false},    {9, true, "0/5", false}, {10, true, "0/5", false}, {11, true, "1/5", false},
        {14, true, "4/5", false}, {15, true, "5/5", true}, {40, true, "5/5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("currentLevelIndex " + std::to_string(c.levelIndex));
        engine::ResetProcessState();
        // Clears counters and claims of the previous round, and also what SetUp stored, so the
        // level is set again below.
        Store().DeleteAll();
        Store().SetInt("currentLevelIndex", c.levelIndex);
        Store().SetInt("isLevelRaceInProgress", 1);  // no race panel opens by itself at level 10 or 15
        OpenQuests();
        ASSERT_TRUE(Active("dailyQuestScreen"));
        EXPECT_EQ(Row(1) != nullptr, c.rows);
        // Below the unlock level the screen still opens, but it has no rows to look at.
        if (!c.rows) continue;
        EXPECT_EQ(Row(1)->questHeadingText->text, "Use 3 helicopters");
        auto* level = Row(5);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->questHeadingText->text, "Win 5 levels");
        EXPECT_EQ(level->doneOverTotalTasksText->text, c.levelProgress);
        EXPECT_EQ(level->questCompleted, c.levelDone);
        EXPECT_EQ(Claimable(5), c.levelDone);
    }
}

TEST_F(DailyQuestTest, ACounterAboveItsTargetShowsTheTargetAFullBarAndCanBeClaimed) {
    Store().SetInt("quest_numOfHintsUsed", 7);
    Store().SetInt("quest_numOfHelicoptersUsed", 2);
    Store().SetInt("quest_numOfSpinsUsed", 1);
    Store().SetInt("quest_numOfbossLevelsDone", 1);
    // Keys 0 and 3 are not neighbours, so the 2/2 below comes from adding up the set keys, not
    // from the highest one.
    Store().SetInt("playedChallengeLevels0", 1);
    Store().SetInt("playedChallengeLevels3", 1);
    OpenQuests();
    // Every kind of quest reads its own count.
    const std::pair<int, const char*> progress[] = {{1, "2/3"}, {2, "3/3"}, {3, "1/2"},
                                                    {4, "1/1"}, {5, "1/5"}, {6, "2/2"}};
    for (const auto& [row, text] : progress) EXPECT_EQ(Row(row)->doneOverTotalTasksText->text, text) << row;
    auto* hints = Row(2);
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->doneOverTotalTasksText->text, "3/3");
    EXPECT_FLOAT_EQ(hints->fillBar->fillAmount, 1.f);
    EXPECT_EQ(hints->starRewardText->text, "5");
    EXPECT_TRUE(Claimable(2));
    auto* helicopters = Row(1);
    EXPECT_EQ(helicopters->doneOverTotalTasksText->text, "2/3");
    EXPECT_NEAR(helicopters->fillBar->fillAmount, 2.f / 3, 1e-5);
    EXPECT_FALSE(Claimable(1));
    // Not claimable: pressing the row's handler does nothing.
    helicopters->OnClickQuest();
    // The handler was called directly, past the disabled button, so it has to check for itself
    // that the quest is done.
    EXPECT_EQ(UserData::stars, 0);
    EXPECT_TRUE(Active("DailyQuest_1"));
}

TEST_F(DailyQuestTest, AClaimIsStoredAndTheRowStaysAwayAfterARestart) {
    Store().SetInt("quest_numOfHintsUsed", 3);
    Store().SetInt("quest_numOfbossLevelsDone", 1);
    OpenQuests();
    ASSERT_TRUE(ClaimRow(2));
    EXPECT_FALSE(Active("DailyQuest_2"));
    EXPECT_EQ(UserData::stars, 5);
    EXPECT_EQ(StoredInt("stars"), 5);
    EXPECT_EQ(TextOf("starsText"), "5/50");
    // Row 2 is stored under index 1; the other five must stay 0.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(StoredInt("ClaimedQuests" + std::to_string(i)), i == 1 ? 1 : 0) << i;
    // Reached twice in one frame, a row pays once.
    auto* boss = Row(4);
    boss->OnClickQuest();
    boss->OnClickQuest();
    // 5 from the hints plus 10 from the boss quest; a double payment would give 25.
    EXPECT_EQ(UserData::stars, 15);

    Relaunch();
    OpenQuests();
    EXPECT_EQ(Row(2), nullptr);
    EXPECT_EQ(Row(4), nullptr);
    ASSERT_NE(Row(1), nullptr);
    ASSERT_NE(Row(6), nullptr);
    EXPECT_EQ(TextOf("starsText"), "15/50");
    // Showing the screen again rebuilds the same rows, not a second set.
    ASSERT_TRUE(Click("BackToMainMenu"));
    ASSERT_TRUE(Click("OnClickDailyQuestButton"));
    Frames(1);
    // Six quests less the two claimed leave 4. Destroyed or inactive rows are not counted, since
    // they may still be listed in the world.
    int rows = 0;
    for (engine::GameObject* g : engine::World::Objects())
        if (!g->isDestroyed() && g->activeInHierarchy() && g->GetComponent<QuestObject>()) ++rows;
    EXPECT_EQ(rows, 4);
}

TEST_F(DailyQuestTest, StarsPastTheBarPayEveryChestInOrderFiveSecondsApartThenTheNextGainStartsAgain) {
    OpenQuests();
    // Set after the screen opened, so the chests at 10 and 25 still count as unpaid. With 48 in
    // the store before opening they would count as paid, which the next test relies on.
    UserData::stars = 48;  // no chest paid yet in this cycle
    Manager()->GiveGiftStars();
    EXPECT_EQ(UserData::stars, 53);
    EXPECT_EQ(TextOf("starsText"), "53/50");
    EXPECT_FLOAT_EQ(Manager()->starsFill->fillAmount, 1.f);
    // The payout panel shows what the chest being paid gives ("" where a line is hidden).
    struct Step {
        double at;
        int coins, helicopters;
        bool panel;
        bool chest1, chest2, chest3;
        const char* shownCoins;
        const char* shownHelicopters;
    };
    // A payout that starts at t opens the panel at t + 1, pays and hides its chest at t + 2, and
    // closes at t + 5; t is 0, 5 and 10 here. Each sample lies 0.1 s before or after such a
    // moment. Coins add up as 50, 150, 400 and helicopters as 3, 4, 6.
    const Step steps[] = {
        {0.9, 0, 3, false, true, true, true, "", ""},
        {1.1, 0, 3, true, true, true, true, "+50", ""},
        {2.1, 50, 3, true, false, true, true, "+50", ""},
        {5.1, 50, 3, false, false, true, true, "", ""},
        {6.1, 50, 3, true, false, true, true, "+100", "+1"},
        {7.1, 150, 4, true, false, false, true, "+100", "+1"},
        {11.1, 150, 4, true, false, false, true, "+250", "+2"},
        {12.1, 400, 6, true, false, false, false, "+250", "+2"},
        {15.1, 400, 6, false, false, false, false, "", ""},
    };
    auto shown = [](const engine::Ref<engine::Text>& text) {
        return text->gameObject()->activeInHierarchy() ? text->text : std::string();
    };
    double now = 0;
    for (const Step& s : steps) {
        // Run takes a duration, so the time already passed is subtracted.
        Run(s.at - now);
        now = s.at;
        SCOPED_TRACE("at " + std::to_string(s.at) + " s");
        EXPECT_EQ(UserData::coins, s.coins);
        EXPECT_EQ(UserData::numberOfHelicopters, s.helicopters);
        EXPECT_EQ(Manager()->freePackScreen->activeInHierarchy(), s.panel);
        EXPECT_EQ(ChestShown(1), s.chest1);
        EXPECT_EQ(ChestShown(2), s.chest2);
        EXPECT_EQ(ChestShown(3), s.chest3);
        EXPECT_EQ(shown(Manager()->chestCoinsText), s.shownCoins);
        EXPECT_EQ(shown(Manager()->chestBoosterText), s.shownHelicopters);
    }
    EXPECT_EQ(StoredInt("coins"), 400);
    EXPECT_EQ(StoredInt("numberOfHelicopters"), 6);
    EXPECT_EQ(TextOf("coinsText"), "400");
    EXPECT_EQ(SoundsPlayed("dailyReward"), 3);

    Manager()->GiveGiftStars();
    // The bar was full, so the gain starts from 0: the result is 5, not 58, and the surplus 3 is
    // not carried over.
    EXPECT_EQ(UserData::stars, 5);
    EXPECT_EQ(StoredInt("stars"), 5);
    EXPECT_EQ(TextOf("starsText"), "5/50");
    EXPECT_TRUE(ChestShown(1) && ChestShown(2) && ChestShown(3));
    // Five stars reach no chest, so more than a payout's full length passes without a coin.
    Run(6);
    EXPECT_EQ(UserData::coins, 400);
}

// A chest pays once per cycle: not again when the menu is loaded anew, not twice when two gains
// overlap, and not lost when the player leaves the menu while it pays.
TEST_F(DailyQuestTest, AChestPaysOncePerCycle) {
    // Opening with 48 stored treats the chests at 10 and 25 as paid. The gain to 53 then pays only
    // the last: 250 coins, and 2 helicopters on top of 3.
    Store().SetInt("stars", 48);
    OpenQuests();
    EXPECT_FALSE(ChestShown(1));
    EXPECT_FALSE(ChestShown(2));
    EXPECT_TRUE(ChestShown(3));
    Manager()->GiveGiftStars();
    Run(6);
    EXPECT_EQ(UserData::coins, 250);
    EXPECT_EQ(UserData::numberOfHelicopters, 5);

    // Two gains a moment apart share the chest at 10.
    Store().SetInt("stars", 3);
    // Stored before Relaunch, so that the new run loads these values: 3 + 5 = 8 reaches nothing, 8
    // + 5 = 13 passes 10 once.
    Store().SetInt("coins", 0);
    Relaunch();
    OpenQuests();
    Manager()->GiveGiftStars();
    Run(0.5);
    Manager()->GiveGiftStars();
    Run(12);
    EXPECT_EQ(UserData::stars, 13);
    EXPECT_EQ(UserData::coins, 50);

    // Leaving for a level before the chest at 25 has paid: it pays on the way out.
    Manager()->GiveStars(15, nullptr);
    // 13 + 15 = 28 passes 25. Half a second is before the payment at 2 s, so the 100 coins are
    // still owed when the player leaves.
    Run(0.5);
    ASSERT_TRUE(Click("BackToMainMenu"));
    ASSERT_TRUE(Click("OnClickPlayButton"));
    Frames(3);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Game");
    EXPECT_EQ(UserData::coins, 150);
    EXPECT_EQ(StoredInt("coins"), 150);
    Open("MainMenu");
    ASSERT_TRUE(Click("OnClickDailyQuestButton"));
    // 28 + 5 = 33 passes no chest; a second payment of the one at 25 would show as 250.
    Manager()->GiveGiftStars();
    Run(6);
    EXPECT_EQ(UserData::coins, 150);
}

// Two gains a moment apart pay two chests at once: the one payout panel shows what both pay and
// stays up until the later one is done.
TEST_F(DailyQuestTest, OverlappingPayoutsShowTheirSumUntilTheLastIsDone) {
    Store().SetInt("stars", 8);
    OpenQuests();
    Manager()->GiveStars(5, nullptr);  // 13: the chest at 10
    Run(0.5);
    Manager()->GiveStars(15, nullptr);  // 28: the chest at 25
    struct Step {
        double at;
        bool panel;
        const char* coins;
        const char* helicopters;
    };
    // The first payout holds the panel from 1 to 5 s, the second from 1.5 to 5.5 s. Between 1.5
    // and 5 s the amounts add up, 50 + 100; after 5 s only the second is left.
    const Step steps[] = {
        {1.1, true, "+50", "+0"},  {1.6, true, "+150", "+1"}, {4.9, true, "+150", "+1"},
        {5.1, true, "+100", "+1"}, {5.6, false, "", ""},
    };
    double now = 0.5;
    for (const Step& s : steps) {
        Run(s.at - now);
        now = s.at;
        SCOPED_TRACE("at " + std::to_string(s.at) + " s");
        EXPECT_EQ(Manager()->freePackScreen->activeInHierarchy(), s.panel);
        if (!s.panel) continue;
        EXPECT_EQ(Manager()->chestCoinsText->text, s.coins);
        EXPECT_EQ(Manager()->chestBoosterText->text, s.helicopters);
    }
    EXPECT_EQ(UserData::coins, 150);
    EXPECT_EQ(UserData::numberOfHelicopters, 4);
}

TEST_F(DailyQuestTest, TheStarFliesFromItsSourceToTheNextChestInOneSecond) {
    Store().SetInt("quest_numOfHintsUsed", 3);
    OpenQuests();
    // Fetched before the claim, because the row is hidden afterwards.
    engine::GameObject* source = Row(2)->questStar.get();
    ASSERT_TRUE(ClaimRow(2));
    engine::GameObject* star = Manager()->rewardStar.get();
    ASSERT_TRUE(star->activeInHierarchy());
    EXPECT_EQ(DailyQuestManager::currentQuestStar.get(), source);
    EXPECT_EQ(Manager()->currentGiftIcon->name, "giftGameObject_1");
    const engine::Vec2 from = CentreOf(source), to = CentreOf(Manager()->currentGiftIcon.get());
    Run(0.5 - 1.0 / 60);  // the claim's frame moved it 1/60 s already
    // Half of the second must bring the star to the midpoint, within 2 units on each axis.
    const engine::Vec2 mid = (from + to) * 0.5f, at = CentreOf(star);
    EXPECT_NEAR(at.x, mid.x, 2.f);
    EXPECT_NEAR(at.y, mid.y, 2.f);
    // Together with the first half this makes just over 1 s, enough for the star to arrive and
    // switch off.
    Run(0.51);
    EXPECT_FALSE(star->activeInHierarchy());
    EXPECT_FALSE(Manager()->canMoveStar);
}

TEST_F(DailyQuestTest, CountdownShowsHoursAndMinutesAndStopsAtZero) {
    // 43980 s is 12 * 3600 + 13 * 60. Leftover seconds are dropped, so 3599 reads 59 minutes, and
    // a negative time reads as zero.
    const std::pair<float, const char*> cases[] = {{43980, "12h 13m"}, {3599, "00h 59m"}, {3600, "01h 00m"},
                                                   {59, "00h 00m"},    {0, "00h 00m"},    {-4, "00h 00m"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(DailyQuestManager::FormatCountdown(seconds), text) << seconds;

    OpenQuests();
    EXPECT_EQ(Manager()->timerText->text, "12h 13m");
    Run(60);
    EXPECT_EQ(Manager()->timerText->text, "12h 12m");
    Manager()->countdownTimeInSeconds = 2;
    // One second longer than is left, to show that the time stops at 0 and does not go negative.
    Run(3);
    EXPECT_FLOAT_EQ(Manager()->countdownTimeInSeconds, 0.f);
    EXPECT_EQ(Manager()->timerText->text, "00h 00m");
    EXPECT_TRUE(LogHas("Countdown has reached zero!"));
    // Shown again, the screen's countdown does not run twice as fast.
    Manager()->countdownTimeInSeconds = 100;
    ASSERT_TRUE(Click("BackToMainMenu"));
    ASSERT_TRUE(Click("OnClickDailyQuestButton"));
    ASSERT_TRUE(Click("BackToMainMenu"));
    ASSERT_TRUE(Click("OnClickDailyQuestButton"));
    // 10 s must take 10 off the 100. The screen has been shown three times since the menu opened;
    // with one countdown per showing it would be at 70.
    Run(10);
    EXPECT_NEAR(Manager()->countdownTimeInSeconds, 90, 1);
}

TEST_F(DailyQuestTest, FreeStarsComeFromARewardedAdAndNotWithoutOne) {
    for (bool fill : {true, false}) {
        SCOPED_TRACE(fill ? "ad ready" : "no ad");
        engine::ResetProcessState();
        Store().DeleteAll();
        Store().SetInt("currentLevelIndex", 11);
        // Set before the menu opens, so that the ad loading during the next 2 s already follows
        // it.
        Steer().fill = fill;
        OpenQuests();
        Run(2);  // the rewarded ad has loaded, if any
        ASSERT_TRUE(Click("rewardedGiftButton"));
        // The request is counted with and without an ad; only the reward depends on one.
        EXPECT_EQ(AdRequests("GetFreeStars"), 1);
        Run(1.5);  // the ad plays and closes
        EXPECT_EQ(UserData::stars, fill ? 5 : 0);
        EXPECT_EQ(LogHas("Kestrova: Ad not available"), !fill);
        if (fill) {
            EXPECT_EQ(DailyQuestManager::currentQuestStar->name, "rewardedGiftButton");
        }
    }
}

TEST_F(DailyQuestTest, TheTKeyGivesTheFreeStarsOnTheQuestScreenOnly) {
    Open("MainMenu");
    Key("T");
    EXPECT_EQ(UserData::stars, 0);
    ASSERT_TRUE(Click("OnClickDailyQuestButton"));
    Key("T");
    EXPECT_EQ(UserData::stars, 5);
    EXPECT_EQ(StoredInt("stars"), 5);
    EXPECT_TRUE(Manager()->canMoveStar);
}

TEST_F(DailyQuestTest, AQuestWithoutATargetIsReportedAndCountsAsDone) {
    Open("MainMenu");
    // Changed between loading the menu and showing the screen, because the rows take their targets
    // from quests when the screen opens. quests[0] belongs to row 1.
    Manager()->quests[0].totalTasksToDo = 0;
    ASSERT_TRUE(Click("OnClickDailyQuestButton"));
    Frames(1);
    EXPECT_TRUE(LogHas("has no target"));
    EXPECT_EQ(Row(1)->doneOverTotalTasksText->text, "0/0");
    // 0 of 0 has no quotient, so a full bar is expected instead.
    EXPECT_FLOAT_EQ(Row(1)->fillBar->fillAmount, 1.f);
    EXPECT_TRUE(Claimable(1));
}

class SingleQuestTest : public DailyQuestTest {
  protected:
    static lotbreak::CustomDailyQuest* Panel() {
        auto* g = Find("customDailyQuest");
        return g ? g->GetComponent<lotbreak::CustomDailyQuest>() : nullptr;
    }
};

TEST_F(SingleQuestTest, TheLevelButtonShowsFromTheUnlockLevelUntilTheQuestIsDone) {
    struct Case {
        int levelIndex, hints;
        bool shown, shownLater;
    };
    // Two hints finish this quest. At index 12 it is already done: the button shows on opening and
    // is gone within 2.2 s. Index 8 is below the unlock level.
    const Case cases[] = {{8, 0, false, false}, {9, 0, true, true}, {9, 1, true, true}, {12, 2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.levelIndex) + ", hints " + std::to_string(c.hints));
        engine::ResetProcessState();
        Store().DeleteAll();
        Store().SetInt("currentLevelIndex", c.levelIndex);
        Store().SetInt("quest_numOfHintsUsed", c.hints);
        Open("Game");
        EXPECT_EQ(Active("dailyQuestButton"), c.shown);
        Run(2.2);
        EXPECT_EQ(Active("dailyQuestButton"), c.shownLater);
    }
}

TEST_F(SingleQuestTest, ThePanelShowsItsQuestCoversTheBoardAndCannotPayWithoutTheQuestScreen) {
    Store().SetInt("quest_numOfHintsUsed", 1);
    Open("Game");
    Run(1.5);
    // Remembers the value found here, since closing the panel must bring back that value.
    const bool input = lotbreak::Vehicle::canTakeInput;
    ASSERT_TRUE(Click("dailyQuestButton"));
    ASSERT_TRUE(Active("customDailyQuest"));
    EXPECT_FALSE(lotbreak::Vehicle::canTakeInput);
    auto* row = Panel()->questObject.get();
    EXPECT_EQ(row->questHeadingText->text, "Use 2 hints");
    EXPECT_EQ(row->doneOverTotalTasksText->text, "1/2");
    EXPECT_FLOAT_EQ(row->fillBar->fillAmount, 0.5f);
    EXPECT_EQ(row->rewardedStars, 5);
    EXPECT_EQ(Panel()->timerText->text, "12h 13m");
    ASSERT_TRUE(Click("OnClickCloseDailyQuest"));
    EXPECT_FALSE(Active("customDailyQuest"));
    EXPECT_EQ(lotbreak::Vehicle::canTakeInput, input);

    // Done, but the level has no quest screen to credit the stars: the claim is not offered.
    UserData::quest_numOfHintsUsed = 2;
    // Shown directly, without the button; the same row object then works out its progress anew.
    Panel()->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_TRUE(row->questCompleted);
    EXPECT_EQ(row->doneOverTotalTasksText->text, "2/2");
    EXPECT_FALSE(row->claimButton->interactable);
    // Even when the handler is reached without the button, the row must stay and no stars may be
    // added.
    row->OnClickQuest();
    EXPECT_TRUE(row->gameObject()->activeInHierarchy());
    EXPECT_EQ(UserData::stars, 0);
}

// The panel gives the board back its input only while the level is still played: a car already on
// its way may win or fail the level while the panel is up.
TEST_F(SingleQuestTest, ClosingThePanelLeavesTheBoardClosedWhenTheLevelEndedMeanwhile) {
    struct Case {
        const char* name;
        // Runs while the panel is open. The lambdas capture nothing, so they fit a plain function
        // pointer.
        void (*meanwhile)();
        bool input;
    };
    const Case cases[] = {
        {"nothing happens", [] {}, true},
        {"a pedestrian is hit",
         [] { lotbreak::GameUIController::Instance->ShowFailedScreen(true, false, false); }, false},
        {"the last car leaves", [] { lotbreak::GameUIController::Instance->CompleteLevel(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ResetProcessState();
        Store().DeleteAll();
        Store().SetInt("currentLevelIndex", 11);
        Open("Game");
        Run(1.5);
        // Input is on before the panel opens, so a false at the end comes from the level having
        // ended.
        ASSERT_TRUE(lotbreak::Vehicle::canTakeInput);
        ASSERT_TRUE(Click("dailyQuestButton"));
        c.meanwhile();
        Frames(1);
        ASSERT_TRUE(Click("OnClickCloseDailyQuest"));
        EXPECT_EQ(lotbreak::Vehicle::canTakeInput, c.input);
    }
}

}  // namespace
