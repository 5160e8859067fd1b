/*
 * Follows the shop's free pack from offer to payout: the level it starts at, the rewarded ad, the
 * coins and helicopters paid, the reward screen, and the spent state that lasts until the app
 * starts again. OpenShop prepares the store and brings up the panel, and RunUntil measures delays
 * by stepping single frames. Whether the pack is spent is kept in static state, so it outlives
 * scene changes but not Relaunch.
 */
#include <functional>

#include "engine/Button.h"
#include "game/menu/MainMenu.h"
#include "game/menu/Shop.h"
#include "game/playerdata/UserData.h"
#include "menu/MenuFixture.h"
#include "sdk/Steering.h"

namespace {
using lotbreak::Shop;
using lotbreak::UserData;

class ShopTest : public GameSceneTest {
  protected:
    // The menu at level number `level` with a ready rewarded ad; the shop panel open.
    void OpenShop(int level) {
        Store().SetInt("currentLevelIndex", level - 1);
        Store().SetInt("coins", 100);
        Store().SetString("LastLoginDate", "2026-01-01");  // no daily reward panel today
        Open("MainMenu");
        Run(2);
        // ASSERT leaves only this helper, not the calling test, and needs a void function to do
        // so.
        ASSERT_TRUE(Click("OnClickShopButton"));
    }
    // Shown within its panel, whether or not the panel is open.
    static bool Shown(const std::string& name) {
        auto* g = Find(name);
        return g && g->activeSelf();
    }
    // A missing button counts as not interactable.
    static bool Interactable(const std::string& name) {
        auto* b = Get<engine::Button>(name);
        return b && b->interactable;
    }
    // Runs frame by frame until `done` holds; the seconds it took (or -1 after `limit`).
    static double RunUntil(const std::function<bool()>& done, double limit = 10) {
        // The condition is tested before each frame, so one that already holds gives 0. Times are
        // frame counts over 60; the -1 for a timeout is why callers assert a result of at least 0.
        for (int i = 0; i < limit * 60; ++i) {
            if (done()) return i / 60.0;
            Frames(1);
        }
        return -1;
    }
};

TEST_F(ShopTest, ThePackIsOfferedFromItsLevelWithItsContents) {
    struct Case {
        int level;
        bool offered;
    };
    for (const Case& c : {Case{7, false}, Case{8, true}, Case{31, true}}) {
        SCOPED_TRACE(c.level);
        // Clears the static state of the round before but keeps the store, whose level and coins
        // OpenShop then overwrites.
        Relaunch();
        OpenShop(c.level);
        EXPECT_TRUE(Active("shop"));
        EXPECT_EQ(Active("freePack"), c.offered);
        EXPECT_EQ(Shown("alertIcon_Shop"), c.offered) << "the shop button's badge";
        // Without the offer the pack's texts and button are not on screen, so the remaining checks
        // do not apply.
        if (!c.offered) continue;
        EXPECT_TRUE(Active("watchAdText"));
        EXPECT_FALSE(Active("timerText"));
        EXPECT_EQ(TextOf("watchAdText"), "Watch an ad");
        EXPECT_EQ(TextOf("timerText"), "Come back later");
        EXPECT_TRUE(Interactable("watchAdFreePackButton"));
        EXPECT_EQ(TextOf("freePackCoinsText"), "200");
        EXPECT_EQ(TextOf("freePackHelicoptersText"), "1");
    }
}

TEST_F(ShopTest, AWatchedAdPaysThePackOnceWithThreeSecondsOfRewardScreen) {
    OpenShop(8);
    ASSERT_TRUE(Click("watchAdFreePackButton"));
    EXPECT_EQ(AdRequests("ShopCoinsPack"), 1);
    EXPECT_EQ(Events("Free_Pack_Rewarded"), 0) << "no event on the tap";
    // Stops on the frame in which the coins change, so the checks below see the payout before the
    // reward screen has run on.
    ASSERT_GE(RunUntil([] { return UserData::coins != 100; }), 0);

    // 100 coins at the start plus the pack's 200; helicopters go from 3 to 4. Memory, store and
    // label must agree in the same frame.
    EXPECT_EQ(UserData::coins, 300);
    EXPECT_EQ(StoredInt("coins"), 300);
    EXPECT_EQ(UserData::numberOfHelicopters, 4);
    EXPECT_EQ(StoredInt("numberOfHelicopters"), 4);
    EXPECT_EQ(TextOf("coinsText"), "300");
    EXPECT_TRUE(LogHas("200 coins added"));
    auto names = sdk::FirebaseAnalytics::EventNames();
    // Guards the size() - 2 below, which would wrap round for a shorter list since sizes are
    // unsigned.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "Free_Pack_Rewarded");
    EXPECT_EQ(names.back(), "Reward_Coins_Pack_Shop");
    EXPECT_TRUE(Active("freePackScreen"));

    // The sound count is a running total, so the wait looks for a rise above its present value.
    const int sounds = SoundsPlayed("dailyReward");
    // The tolerance of 0.02 s is a little over one frame (1/60 s). This second and the two below
    // make up the three of the reward screen.
    EXPECT_NEAR(RunUntil([&] { return SoundsPlayed("dailyReward") > sounds; }), 1.0, 0.02);
    EXPECT_TRUE(Interactable("watchAdFreePackButton")) << "inert only once the screen closes";
    EXPECT_NEAR(RunUntil([] { return !Active("freePackScreen"); }), 2.0, 0.02);
    EXPECT_FALSE(Interactable("watchAdFreePackButton"));
    EXPECT_TRUE(Active("timerText"));
    EXPECT_FALSE(Active("watchAdText"));
    EXPECT_FALSE(Shown("alertIcon_Shop"));
    EXPECT_TRUE(Shop::hasRecievedFreePack);

    // Nothing more for a second tap, on a later visit, until the app starts again.
    Shop::Instance->OnClick_WatchAdToGetCoinsPack();
    // The method was called directly because Click cannot press an inert button. Two seconds leave
    // time for a second payout to show.
    Run(2);
    EXPECT_EQ(UserData::coins, 300);
    Open("Game");
    Open("MainMenu");
    EXPECT_FALSE(Interactable("watchAdFreePackButton"));
    EXPECT_TRUE(Shown("timerText"));
    // Resets the static flag but not the store, so the pack is on offer again.
    Relaunch();
    Open("MainMenu");
    EXPECT_TRUE(Interactable("watchAdFreePackButton"));
    EXPECT_TRUE(Shown("watchAdText"));
    EXPECT_TRUE(Shown("alertIcon_Shop"));
}

TEST_F(ShopTest, LeavingDuringTheRewardScreenDoesNotOfferThePackAgain) {
    OpenShop(8);
    ASSERT_TRUE(Click("watchAdFreePackButton"));
    // The reward screen is up only after the payout, so leaving now interrupts nothing but the
    // wait. The pack must count as taken from the payout on, not from the screen's closing.
    ASSERT_GE(RunUntil([] { return Active("freePackScreen"); }), 0);
    Open("Game");  // the reward screen's wait ends with the scene
    Open("MainMenu");
    EXPECT_FALSE(Interactable("watchAdFreePackButton"));
    EXPECT_TRUE(Shown("timerText"));
    EXPECT_EQ(UserData::coins, 300);
}

TEST_F(ShopTest, WithoutAnAdThePlayerIsToldAndKeepsTheOffer) {
    // Set before the menu opens, so no ad has been filled by the time of the tap.
    Steer().fill = false;
    OpenShop(8);
    ASSERT_TRUE(Click("watchAdFreePackButton"));
    Frames(2);
    EXPECT_EQ(Dialogue(), "Ad Not Available");
    Run(2);
    EXPECT_EQ(UserData::coins, 100);
    // 3 is the starting number of helicopters, unchanged.
    EXPECT_EQ(UserData::numberOfHelicopters, 3);
    EXPECT_TRUE(Interactable("watchAdFreePackButton"));
    EXPECT_FALSE(Shop::hasRecievedFreePack);
}

}  // namespace
