/*
 * Exercises the daily reward offered in the main menu. The stored day picks one of seven tiles,
 * and a claim pays its coins at once but moves the stored day on only when the panel closes. Each
 * test fills the store before opening the menu, then compares panel, tiles, coins and stored
 * values. Dates come from a test clock that a test can set forward.
 */
#include <functional>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "game/events/MyDailyReward.h"
#include "game/playerdata/UserData.h"
#include "menu/MenuFixture.h"

namespace {
using lotbreak::MyDailyReward;
using lotbreak::UserData;

class DailyRewardTest : public GameSceneTest {
  protected:
    // The menu at level number `level` with this stored day (none when negative).
    void OpenMenu(int level, int storedDay = -100) {
        // The stored index counts from zero, so level 6 is written as 5. Only -100 leaves the day
        // unset; another negative, such as -1, is stored as given.
        Store().SetInt("currentLevelIndex", level - 1);
        Store().SetInt("coins", 100);
        if (storedDay != -100) Store().SetInt("CurrentDay", storedDay);
        Open("MainMenu");
    }
    static void Visit() {
        Open("Game");
        Open("MainMenu");
    }
    static MyDailyReward* Daily() { return Get<MyDailyReward>("DailyRewardCanvas"); }
    static engine::Animator* Tile(int day) { return Get<engine::Animator>("Day_" + std::to_string(day + 1)); }
    // Tiles as the player sees them: 'a' today's, 'r' collected, '.' to come.
    static std::string Tiles() {
        std::string s;
        // `rewarded` is tested first, so a tile with both flags set reads as 'r'.
        for (int d = 0; d < 7; ++d)
            s += Tile(d)->GetBool("rewarded") ? 'r' : Tile(d)->GetBool("available") ? 'a' : '.';
        return s;
    }
    // Steps 60 frames a second and returns the seconds passed when `done` first holds, or 0 if it
    // already does. Running out of time gives -1, which fails the callers' range checks.
    static double RunUntil(const std::function<bool()>& done, double limit = 10) {
        for (int i = 0; i < limit * 60; ++i) {
            if (done()) return i / 60.0;
            Frames(1);
        }
        return -1;
    }
};

TEST_F(DailyRewardTest, ThePanelShowsFromItsLevelWithTheStoredDayHighlighted) {
    struct Case {
        const char* what;
        int level;
        int storedDay;
        bool shown;
        const char* tiles;
    };
    // The tile follows the stored day modulo seven: 3 is the fourth tile, 7 comes back to the
    // first, and -1 lands on the seventh with six collected.
    const Case cases[] = {
        {"level 5: not yet", 5, -100, false, "......."},
        {"level 6: the first day", 6, -100, true, "a......"},
        {"day 3: three collected", 8, 3, true, "rrra..."},
        {"seven claims: the cycle starts again", 8, 7, true, "a......"},
        {"a stored day below zero counts round the cycle", 8, -1, true, "rrrrrra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Relaunch();
        Store().DeleteAll();
        OpenMenu(c.level, c.storedDay);
        EXPECT_EQ(Active("dailyRewardPanel"), c.shown);
        EXPECT_EQ(Tiles(), c.tiles);
        EXPECT_EQ(Store().GetString("LastLoginDate", "none"), c.shown ? "2026-01-01" : "none");
    }
}

TEST_F(DailyRewardTest, OneOfferPerCalendarDateClaimedOrNot) {
    OpenMenu(6);
    EXPECT_TRUE(Active("dailyRewardPanel"));
    Visit();
    EXPECT_FALSE(Active("dailyRewardPanel")) << "the same date, not claimed";
    engine::Clock::SetTest(engine::Clock::FromDateTime({2026, 1, 2, 0, 0, 5}));
    Visit();
    EXPECT_TRUE(Active("dailyRewardPanel"));
    EXPECT_EQ(Store().GetString("LastLoginDate", ""), "2026-01-02");
    EXPECT_EQ(Tiles(), "a......") << "missed claims skip nothing";
}

TEST_F(DailyRewardTest, AClaimPaysTheDayAndMovesTheCycleOnTwoSecondsLater) {
    OpenMenu(8, 3);
    ASSERT_TRUE(Click("claimButton"));
    EXPECT_EQ(UserData::coins, 100 + 150);
    EXPECT_EQ(StoredInt("coins"), 250);
    EXPECT_EQ(TextOf("coinsText"), "250");
    EXPECT_FALSE(Get<engine::Button>("claimButton")->interactable);
    EXPECT_FALSE(Click("claimButton")) << "one claim only";
    EXPECT_EQ(Tiles(), "rrrr...");
    const int sounds = SoundsPlayed("dailyReward");
    // The two waits add up: the sound comes 0.7 s after the claim and the panel closes 1.3 s
    // later, at 2.0 s. The tolerance of 0.04 s is a little over two frames.
    EXPECT_NEAR(RunUntil([&] { return SoundsPlayed("dailyReward") > sounds; }), 0.7, 0.04);
    EXPECT_EQ(StoredInt("CurrentDay"), 3);
    EXPECT_NEAR(RunUntil([] { return !Active("dailyRewardPanel"); }), 1.3, 0.04);
    EXPECT_EQ(StoredInt("CurrentDay"), 4);
    EXPECT_EQ(UserData::coins, 250);
}

TEST_F(DailyRewardTest, TheNKeyOffersTheNextDayAndTheEighthClaimPaysTheFirstDayAgain) {
    OpenMenu(8, 6);
    ASSERT_TRUE(Click("claimButton"));
    Run(2.1);
    EXPECT_EQ(UserData::coins, 100 + 500);
    // The stored day keeps counting past the cycle. It becomes 7 rather than 0, and the next
    // claim, paying the first day's 50 coins, makes it 8.
    EXPECT_EQ(StoredInt("CurrentDay"), 7);

    Key("N");
    EXPECT_TRUE(LogHas("Debug: Moved to the next day. New date: 2026-01-02"));
    EXPECT_EQ(Store().GetString("LastLoginDate", ""), "2026-01-01") << "offered today again";
    EXPECT_TRUE(Active("dailyRewardPanel"));
    EXPECT_EQ(Tiles(), "a......");
    ASSERT_TRUE(Click("claimButton"));
    Run(2.1);
    EXPECT_EQ(UserData::coins, 600 + 50);
    EXPECT_EQ(StoredInt("CurrentDay"), 8);
}

}  // namespace
