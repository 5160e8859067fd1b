/*
 * Checks the trophy league: its table of 99 rows, the scroll to the player, the countdown, and the
 * screens for joining and for a won level. The table is built when the league screen is first
 * shown and again only while canUpdateLeagueUI is set. The countdown starts at 453600 seconds (5d
 * 6h) on joining, falls with the frames and is stored about once a second; a relaunch works it out
 * anew from the stored start time. One manager, reached through Instance, lives on across scenes,
 * so later scenes find its clock, table and overlay as they were left.
 */
#include <set>
#include <vector>

#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "game/events/LeagueElement.h"
#include "game/events/TrophyLeagueManager.h"
#include "game/levelflow/GameUIController.h"
#include "game/playerdata/UserData.h"
#include "menu/MenuFixture.h"

namespace {
using lotbreak::LeagueElement;
using lotbreak::TrophyLeagueManager;
using lotbreak::UserData;

class TrophyLeagueTest : public GameSceneTest {
  protected:
    static TrophyLeagueManager* League() { return TrophyLeagueManager::Instance.get(); }
    // The live rows of the table, rank 1 first.
    static std::vector<LeagueElement*> Rows() {
        // Inactive and destroyed children are left out, so that after a rebuild only the new rows
        // count and index 0 is rank 1.
        std::vector<LeagueElement*> rows;
        for (engine::Transform* t : League()->content->transform()->children())
            if (t->gameObject()->activeSelf() && !t->gameObject()->isDestroyed())
                rows.push_back(t->gameObject()->GetComponent<LeagueElement>());
        return rows;
    }
    // The menu at level 16 with `trophies`, its table shown.
    void ShowTable(int trophies) {
        // Clears what an earlier call left in memory and in the store, so one test can show
        // several tables in turn.
        engine::ResetProcessState();
        Store().DeleteAll();
        Store().SetInt("currentLevelIndex", 15);
        Store().SetInt("usertrophies", trophies);
        Open("MainMenu");
        League()->SetActiveLeagueScreen(true);
        Frames(1);
    }
};

// Bots hold 1130 - 11 * (rank - 1) trophies. The player replaces the first bot they equal or pass,
// and the other rows keep their values: 1119 equals rank 2 and takes it, while 60 is below the 63
// of rank 98 and falls to rank 99. Coins and helicopters go by rank, for the player's row too.
TEST_F(TrophyLeagueTest, PlayerTakesTheRowOfTheFirstBotWhoseTrophiesTheyReach) {
    struct Case {
        int trophies;
        int playerRank;
        const char* rankOneTrophies;
    };
    const Case cases[] = {{0, 99, "1130"}, {1119, 2, "1130"}, {5000, 1, "5000"}, {60, 99, "1130"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.trophies) + " trophies");
        ShowTable(c.trophies);
        const std::vector<LeagueElement*> rows = Rows();
        ASSERT_EQ(rows.size(), 99u);
        std::set<std::string> names;
        for (int i = 0; i < 99; ++i) {
            LeagueElement* row = rows[i];
            EXPECT_EQ(row->position->text, std::to_string(i + 1));
            EXPECT_EQ(row->coins->text, std::to_string(1000 - 9 * i));
            EXPECT_EQ(row->helicopter->text, "5");
            const bool player = i + 1 == c.playerRank;
            EXPECT_EQ(row->nameText->text == "You", player) << "rank " << i + 1;
            EXPECT_EQ(row->trophies->text,
                      player ? std::to_string(c.trophies) : std::to_string(1130 - 11 * i))
                << "rank " << i + 1;
            EXPECT_EQ(row->leagueBG->sprite == row->playerLeagueBG, player);
            names.insert(row->nameText->text);
        }
        EXPECT_EQ(names.size(), 99u) << "no bot name repeats";
        EXPECT_EQ(League()->playerElement.get(), rows[c.playerRank - 1]);
        EXPECT_EQ(League()->firstElement.get(), rows[0]);
        EXPECT_EQ(rows[0]->trophies->text, c.rankOneTrophies);
    }
    // With 0 trophies the bots run from 1130 down to 63 at rank 98.
    ShowTable(0);
    EXPECT_EQ(Rows()[97]->trophies->text, "63");
}

TEST_F(TrophyLeagueTest, GeneratedColumnsStepEvenlyAndASingleRowHasNoStep) {
    ShowTable(0);
    TrophyLeagueManager& league = *League();
    // Steps are whole numbers, so a column can end above its target: 1130 falls by 11 to 1130 - 98
    // * 11 = 52, and 1000 falls by 9 to 118. With the last argument true, the player's own
    // trophies are put in as well, here 0 in the last place.
    const std::vector<int> trophies = league.GenerateNumberArray(1130, 0, true);
    EXPECT_EQ(trophies.front(), 1130);
    EXPECT_EQ(trophies[97], 63);
    EXPECT_EQ(trophies.back(), 0);  // the player's 0 is below the last step's 52
    EXPECT_EQ(league.GenerateNumberArray(1000, 100, false).back(), 118);
    EXPECT_EQ(league.GenerateNumberArray(5, 1, false), std::vector<int>(99, 5));
    // One row must give just the first value and no rows an empty list, even when the player's
    // trophies are asked for; neither may divide by a count of zero steps.
    league.numOfPeople = 1;
    EXPECT_EQ(league.GenerateNumberArray(1130, 0, false), std::vector<int>{1130});
    league.numOfPeople = 0;
    EXPECT_TRUE(league.GenerateNumberArray(1130, 0, true).empty());
}

TEST_F(TrophyLeagueTest, TableIsRebuiltOnlyAfterTrophiesChanged) {
    ShowTable(300);
    const std::string name = Rows()[0]->nameText->text;
    // The row's address tells a kept table from a rebuilt one, since texts alone could come out
    // the same.
    LeagueElement* first = Rows()[0];
    League()->SetActiveLeagueScreen(false);
    League()->SetActiveLeagueScreen(true);
    Frames(1);
    EXPECT_EQ(Rows()[0], first);
    EXPECT_EQ(Rows()[0]->nameText->text, name);

    UserData::userTrophies = 1125;
    // Changing userTrophies does not rebuild the table by itself; the flag asks for it, and the
    // next showing acts on it and clears it. With 1125 the player is below the 1130 of rank 1 but
    // past the 1119 of rank 2.
    TrophyLeagueManager::canUpdateLeagueUI = true;
    League()->SetActiveLeagueScreen(true);
    Frames(1);
    ASSERT_EQ(Rows().size(), 99u);
    EXPECT_NE(Rows()[0], first);
    EXPECT_NE(Rows()[0]->nameText->text, name);
    EXPECT_EQ(Rows()[1]->nameText->text, "You");
    EXPECT_FALSE(TrophyLeagueManager::canUpdateLeagueUI);
}

TEST_F(TrophyLeagueTest, ListIsHeldAtTheTopThenJumpsToThePlayer) {
    ShowTable(600);  // rank 49
    auto* content = League()->contentRect.get();
    // Gives the distance from the content's top edge down to the row's, which is the scroll offset
    // that brings the row to the top. With y pointing up, a content top at 0 and a row top at -120
    // give 120.
    auto rowTop = [&](LeagueElement* row) {
        const engine::Rect c = content->LayoutRect();
        const engine::Rect r = row->GetComponent<engine::RectTransform>()->LayoutRect();
        return (c.y + c.height) - (r.y + r.height);
    };
    // The two checks bracket the jump: the first row is still on top after half a second, and the
    // player's row is there 0.2 seconds later.
    Run(0.5);
    EXPECT_FALSE(League()->scrollAnimationStarted);
    EXPECT_NEAR(content->anchoredPosition.y, rowTop(League()->firstElement.get()), 0.5);
    Run(0.2);
    EXPECT_TRUE(League()->scrollAnimationStarted);
    EXPECT_NEAR(content->anchoredPosition.y, rowTop(League()->playerElement.get()), 0.5);
    EXPECT_GT(content->anchoredPosition.y, 1000);
    League()->SetActiveLeagueScreen(false);
    EXPECT_FALSE(League()->scrollAnimationStarted);
}

TEST_F(TrophyLeagueTest, ClockTextIsWholeDaysAndHours) {
    // Both parts are rounded down and minutes are dropped: 90061 is 86400 + 3600 + 61, so 1d 1h,
    // and 453600 is 5 * 86400 + 6 * 3600. Anything under an hour, or below zero, reads 0d 0h.
    const std::pair<float, const char*> cases[] = {{90061, "1d 1h"}, {453600, "5d 6h"}, {86399, "0d 23h"},
                                                   {3599, "0d 0h"},  {0, "0d 0h"},      {-5, "0d 0h"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TrophyLeagueManager::FormatTime(seconds), text) << seconds;
}

TEST_F(TrophyLeagueTest, JoiningStartsTheClockOnceAndItsTextReachesTheMenu) {
    Store().SetInt("currentLevelIndex", 12);
    Open("MainMenu");
    ASSERT_TRUE(Active("trophyLeagueStart"));
    ASSERT_TRUE(Click("OnClickContinue"));
    EXPECT_NEAR(League()->startTime, engine::Clock::LocalNow(), 0.1);
    const std::string started = Store().GetString("StartTime");
    EXPECT_EQ(started, TrophyLeagueManager::FormatStartTime(League()->startTime));
    // The full time would read 5d 6h, but the first frame already takes it just under six hours
    // and the hours are rounded down.
    EXPECT_EQ(TrophyLeagueManager::timerString, "5d 5h");
    // The quest screen has a timerText of its own; this is the league's.
    EXPECT_EQ(League()->timerText->text, "5d 5h");
    // The clock is stored once a second, not in every frame.
    Run(0.5);
    EXPECT_NEAR(League()->remainingTime, 453600 - 0.5, 0.05);
    EXPECT_EQ(Store().GetFloat("RemainingTime"), 453600);
    Run(0.5);
    EXPECT_NEAR(Store().GetFloat("RemainingTime"), 453600 - 1, 0.1);
    EXPECT_EQ(TextOf("leagueTimeText"), "5d 5h");
    Run(59);  // the clock keeps pace with the frames over a longer run
    EXPECT_NEAR(League()->remainingTime, 453600 - 60, 0.05);

    // The start screen shows again on the next visit at this level; joining again changes nothing.
    engine::Clock::Move(7200);
    Open("Game");
    Open("MainMenu");
    ASSERT_TRUE(Click("OnClickContinue"));
    EXPECT_EQ(Store().GetString("StartTime"), started);
}

// The result is the smaller of the stored time and 453600 less the time since the start. From
// 10:30 to 12:00 is 5400 seconds, leaving 448200, which also replaces a stored 450000. A start at
// 13:30 would give 459000, so the stored 448200 stays. Twelve days are more than the whole league
// and leave 0. A start time that cannot be read also gives 0, with a log line.
TEST_F(TrophyLeagueTest, RelaunchDerivesTheRemainingTimeFromTheStartTime) {
    struct Case {
        const char* what;
        const char* startTime;
        float storedRemaining;
        float remaining;  // at 12:00:00, less the few seconds of start-up
        const char* text;
        bool badStartTime;
    };
    const Case cases[] = {
        // 90 minutes counted in play before the relaunch are not taken off a second time.
        {"counted in play", "2026-01-01 10:30:00", 448200, 448200, "5d 4h", false},
        {"played, then away", "2026-01-01 10:30:00", 450000, 448200, "5d 4h", false},
        {"a clock set back lengthens nothing", "2026-01-01 13:30:00", 448200, 448200, "5d 4h", false},
        {"a finished league", "2025-12-20 12:00:00", 1000, 0, "0d 0h", false},
        {"a start time of another form", "01/01/2026 10:30", 448200, 0, "5d 6h", true},
        {"an impossible date", "2026-02-31 10:30:00", 448200, 0, "5d 6h", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ResetProcessState();
        Store().DeleteAll();
        Store().SetInt("currentLevelIndex", 15);
        Store().SetInt("isTrophyOn", 1);
        Store().SetString("StartTime", c.startTime);
        Store().SetFloat("RemainingTime", c.storedRemaining);
        engine::Clock::SetTest(engine::Clock::FromDateTime({2026, 1, 1, 12, 0, 0}));
        Open("MainMenu");
        EXPECT_LE(League()->remainingTime, c.remaining);
        EXPECT_GE(League()->remainingTime, c.remaining - 10);
        EXPECT_EQ(TrophyLeagueManager::timerString, c.text);
        EXPECT_EQ(LogHas("is not a \"yyyy-MM-dd HH:mm:ss\" time"), c.badStartTime);
    }
}

TEST_F(TrophyLeagueTest, ALaterManagerRemovesItselfAndTheFirstKeepsItsClockAndTable) {
    Store().SetInt("currentLevelIndex", 12);
    Open("MainMenu");
    ASSERT_TRUE(Click("OnClickContinue"));
    Run(1);
    TrophyLeagueManager* first = League();
    LeagueElement* player = first->playerElement.get();
    // Two frames must take off exactly 2/60 of a second. If the copy ran the clock as well, the
    // time would fall further than the narrow tolerance allows.
    const double remaining = first->remainingTime;
    engine::Ref<engine::GameObject> copy(
        engine::World::Instantiate(engine::PrefabRef{"TrophyLeagueManager"}));
    ASSERT_TRUE(copy);
    Frames(2);
    EXPECT_FALSE(copy);
    EXPECT_EQ(League(), first);
    EXPECT_EQ(first->playerElement.get(), player);
    EXPECT_NEAR(first->remainingTime, remaining - 2.0 / 60, 1e-3);
    // The kept manager survives the scene changes.
    Open("Game");
    Open("MainMenu");
    EXPECT_EQ(League(), first);
}

TEST_F(TrophyLeagueTest, AWonLeagueLevelShowsTheTableAndTheRewardOverTheLevel) {
    Store().SetInt("currentLevelIndex", 13);
    // The win adds 10, and 1109 + 10 = 1119 is just what the bot at rank 2 holds, so the player
    // takes that row.
    Store().SetInt("usertrophies", 1109);
    Open("Game");
    engine::Input::QueueKeyDown("T");  // completes the level
    Frames(1);
    Run(1);
    auto* ui = lotbreak::GameUIController::Instance.get();
    ASSERT_NE(ui, nullptr);
    // The level screen has a completion screen of its own name; the overlay is the league's.
    engine::GameObject* overlay = League()->levelCompleteScreen.get();
    EXPECT_TRUE(Active("trophyLeagueScreen"));
    EXPECT_TRUE(overlay->activeInHierarchy());
    // After a win the way on is the continue button, so the back button has to stay hidden.
    EXPECT_FALSE(League()->backButton->activeInHierarchy());
    EXPECT_EQ(TextOf("trophyText"), "10");
    EXPECT_EQ(TextOf("coinsText"), std::to_string(ui->LevelReward()));
    EXPECT_EQ(Get<engine::Animator>("leagueCoinsAnimation")->state, "Count");
    ASSERT_EQ(Rows().size(), 99u);
    EXPECT_EQ(Rows()[1]->nameText->text, "You");
    EXPECT_EQ(Rows()[1]->trophies->text, "1119");

    // Continue leads on to the gift of level 14, and the kept table and overlay stay hidden.
    ASSERT_TRUE(Click("OnClickContinueButton"));
    EXPECT_FALSE(Active("trophyLeagueScreen"));
    EXPECT_FALSE(overlay->activeInHierarchy());
    Run(1.5);
    EXPECT_TRUE(Active("giftScreen"));
    ASSERT_TRUE(Click("OnClickLoseIt"));
    Frames(2);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    EXPECT_FALSE(Active("trophyLeagueScreen"));
    EXPECT_FALSE(overlay->activeInHierarchy());
}

// Before joining, the League button opens the start screen with its way back; back leaves the league
// unjoined, and neither screen builds the table nobody sees.
TEST_F(TrophyLeagueTest, StartScreenBeforeJoiningHasAWayBackAndBuildsNoTable) {
    Store().SetInt("currentLevelIndex", 15);
    Open("MainMenu");
    // Here the start screen does not open by itself, so it is the button that brings it up.
    ASSERT_FALSE(Active("trophyLeagueStart"));
    ASSERT_TRUE(Click("OnClickTrophyButton"));
    EXPECT_TRUE(Active("trophyLeagueStart"));
    EXPECT_TRUE(League()->backButton->activeInHierarchy());
    EXPECT_FALSE(Active("trophyLeagueScreen"));
    EXPECT_TRUE(Rows().empty());

    ASSERT_TRUE(Click("OnClickBackButton"));
    EXPECT_FALSE(Active("trophyLeagueStart"));
    EXPECT_FALSE(League()->backButton->activeInHierarchy());
    EXPECT_FALSE(UserData::isTrophyOn);
    EXPECT_EQ(Store().GetInt("isTrophyOn", 0), 0);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(TrophyLeagueManager::canUpdateLeagueUI);  // built at its first showing
}

// A league found over at launch stays over when the device clock is later set back before its end.
TEST_F(TrophyLeagueTest, AnEndedLeagueStaysEndedWhenTheClockIsSetBack) {
    Store().SetInt("currentLevelIndex", 15);
    Store().SetInt("isTrophyOn", 1);
    Store().SetString("StartTime", "2025-12-20 12:00:00");
    Store().SetFloat("RemainingTime", 1000);
    Open("MainMenu");
    ASSERT_EQ(League()->remainingTime, 0);

    Relaunch();
    // Five minutes after the start, the start time alone would leave 453600 - 300 seconds. The 0
    // kept from the first launch is smaller and must win.
    engine::Clock::SetTest(engine::Clock::FromDateTime({2025, 12, 20, 12, 5, 0}));
    Open("MainMenu");
    EXPECT_EQ(League()->remainingTime, 0);
    EXPECT_EQ(TrophyLeagueManager::timerString, "0d 0h");
}

}  // namespace
