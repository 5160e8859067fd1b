/*
 * Plays the prize wheel inside the opened menu scene and checks the screen texts, the values in
 * UserData and what the store keeps. Every test opens the wheel through OpenWheel, then either
 * starts a spin and steps frames until isSpinning drops, or rests the wheel at a chosen angle and
 * goes straight to the reward. A spin takes 6.766 seconds, a figure the timing checks share. The
 * sector spans must be calculated before a reward is read from an angle.
 */
#include <cmath>
#include <functional>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/events/SpinWheel.h"
#include "game/menu/MainMenu.h"
#include "game/playerdata/UserData.h"
#include "menu/MenuFixture.h"
#include "sdk/Steering.h"

namespace {
using lotbreak::MainMenu;
using lotbreak::RewardType;
using lotbreak::SpinWheel;
using lotbreak::UserData;

class SpinWheelTest : public GameSceneTest {
  protected:
    // The menu's wheel screen at level number `level` (the quests count from 10), ads loaded.
    void OpenWheel(int level = 11) {
        Store().SetInt("currentLevelIndex", level - 1);
        Store().SetInt("coins", 100);
        Store().SetString("LastLoginDate", "2026-01-01");  // no daily reward panel today
        Open("MainMenu");
        Run(2);
        MainMenu::Instance->OnClickSpinWheelButton();
        Frames(1);
        ASSERT_NE(Wheel(), nullptr);
    }
    static SpinWheel* Wheel() { return Get<SpinWheel>("wheel"); }
    static void SetAngle(float z) { Wheel()->transform()->SetLocalEulerAngles({0, 0, z}); }
    static float Angle() { return Wheel()->transform()->localEulerAngles().z; }
    // The claim panel as a stopped spin leaves it, with the wheel at rest at `z`.
    static void StopAt(float z) {
        SetAngle(z);
        Wheel()->CalculateSectorAngles();
        Wheel()->DetermineAndSetReward();
        Find("claimRewardPanel")->SetActive(true);
        Frames(1);
    }
    // Returns the seconds passed at 60 frames a second, or -1 when `done` has not held within
    // `limit`. The condition is tested before each frame, so one that already holds gives 0.
    static double RunUntil(const std::function<bool()>& done, double limit = 20) {
        for (int i = 0; i < limit * 60; ++i) {
            if (done()) return i / 60.0;
            Frames(1);
        }
        return -1;
    }
};

TEST_F(SpinWheelTest, TheLandingSectorIsTheOneWhoseSpanHoldsTheAngle) {
    OpenWheel();
    struct Case {
        float z;
        RewardType reward;
        const char* amount;
    };
    // Sectors in angular order: Coins 50, Hint 1, Coins 100, Helicopters 1, Coins 25, Hint 2,
    // Coins 200, None 0.
    const Case cases[] = {
        {0, RewardType::Coins, "50"},          {44.9f, RewardType::Coins, "50"},
        {45, RewardType::Hint, "1"},           {157.5f, RewardType::Helicopters, "1"},
        {270, RewardType::Coins, "200"},       {359.99f, RewardType::None, "0"},
        {-45, RewardType::None, "0"},          {-90.5f, RewardType::Hint, "2"},
        {360 + 100, RewardType::Coins, "100"},
    };
    Wheel()->CalculateSectorAngles();
    ASSERT_EQ(Wheel()->wheelSectors.size(), 8u);
    EXPECT_FLOAT_EQ(Wheel()->wheelSectors[1].minAngle, 45);
    EXPECT_FLOAT_EQ(Wheel()->wheelSectors[7].maxAngle, 360);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        SetAngle(c.z);
        EXPECT_EQ(Wheel()->DetermineAndSetReward(), c.reward);
        EXPECT_EQ(TextOf("rewardText"), c.amount);
    }
}

TEST_F(SpinWheelTest, ASpinFromTheStockTurnsClockwiseFasterThenStopsOnItsSector) {
    OpenWheel();
    EXPECT_EQ(TextOf("spinCountText"), "1");
    Find("alertIcon_SpinWheel")->SetActive(true);
    ASSERT_TRUE(Click("OnClickSpin"));
    EXPECT_FALSE(Find("alertIcon_SpinWheel")->activeSelf()) << "a spin clears the wheel's badge";
    EXPECT_EQ(UserData::availableSpins, 0);
    EXPECT_EQ(StoredInt("availableSpins"), 0);
    EXPECT_EQ(TextOf("spinCountText"), "0");
    EXPECT_TRUE(Wheel()->isSpinning);
    EXPECT_EQ(SoundsPlayed("spinWheel"), 1);
    const float start = Wheel()->spinSpeed;
    EXPECT_GE(start, 200);
    EXPECT_LE(start, 500);

    // Follow the wheel frame by frame: clockwise (the angle falls), never slowing.
    double travel = 0, spun = 0;
    float last = Angle(), lastSpeed = start;
    while (Wheel()->isSpinning && spun < 10) {
        // The loop has no Frames call and counts on Click to run one frame, hence the single fixed
        // step added per pass.
        ASSERT_TRUE(Click("OnClickSpin")) << "a tap while it turns is ignored";
        spun += engine::Time::kFixedStep;
        float now = Angle();
        // The angle wraps at 0, so the fall is taken modulo a full turn: from 2 to 359 gives 2 -
        // 359 + 360 = 3 degrees. A step the wrong way, from 10 to 11, would add 359.
        travel += std::fmod(last - now + 360.0f, 360.0f);
        last = now;
        EXPECT_GE(Wheel()->spinSpeed, lastSpeed);
        EXPECT_LE(Wheel()->spinSpeed, 500);
        lastSpeed = Wheel()->spinSpeed;
    }
    EXPECT_NEAR(spun, 6.766, 0.02);
    // A start of 200 gives 200 * 6.766 + 5 * 6.766 * 6.766, about 1353 + 229 = 1582 degrees.
    const double expected = start * 6.766 + 0.5 * 10 * 6.766 * 6.766;  // below the top speed
    EXPECT_NEAR(travel, std::min(expected, 500 * 6.766), 25);
    EXPECT_EQ(UserData::availableSpins, 0);
    EXPECT_TRUE(Active("claimRewardPanel"));
    EXPECT_EQ(SoundsPlayed("reward"), 1);
    EXPECT_EQ(TextOf("rewardText"), std::to_string(Wheel()->LandingSector()->rewardAmount));

    ASSERT_TRUE(Click("OnClickClaimReward"));
    ASSERT_TRUE(Click("OnClickSpin"));
    EXPECT_EQ(Dialogue(), "Spins Not Available");
    EXPECT_FALSE(Wheel()->isSpinning);
    EXPECT_EQ(StoredInt("availableSpins"), 0);
}

TEST_F(SpinWheelTest, ARewardedSpinDuringASpinChangesNothingAndItsTimerCutsNoLaterSpin) {
    OpenWheel();
    ASSERT_TRUE(Click("OnClickSpin"));
    const double started = engine::Time::time;
    Run(2);
    const float speed = Wheel()->spinSpeed;
    ASSERT_TRUE(Click("OnClickRewardedSpin"));
    EXPECT_EQ(Events("OnClick_Rewarded_Spin"), 1);
    EXPECT_EQ(AdRequests("StartSpin"), 1);
    ASSERT_GE(RunUntil([] { return SoundsPlayed("spinWheel") == 2; }), 0) << "the ad's reward";
    // The speed grows by 10 a second and the reward is expected within three seconds, so a wheel
    // that simply kept turning gains less than 30.
    EXPECT_GT(Wheel()->spinSpeed, speed) << "not restarted";
    EXPECT_LT(Wheel()->spinSpeed, speed + 10 * 3) << "not restarted";
    // The first spin's time decides; the claim panel opens once.
    ASSERT_GE(RunUntil([] { return !Wheel()->isSpinning; }), 0);
    EXPECT_NEAR(engine::Time::time - started, 6.766, 0.02);
    // Longer than one whole spin, so a second ending of the rewarded spin's own would have sounded
    // by now.
    Run(7);
    EXPECT_EQ(SoundsPlayed("reward"), 1);
    ASSERT_TRUE(Click("OnClickClaimReward"));

    // A new spin right away runs its whole time though the rewarded spin's timer is still pending.
    UserData::availableSpins = 1;
    ASSERT_TRUE(Click("OnClickSpin"));
    EXPECT_NEAR(RunUntil([] { return !Wheel()->isSpinning; }), 6.766, 0.02);
    EXPECT_EQ(SoundsPlayed("reward"), 2);
}

// A spin's time stands still while its screen is hidden: two seconds are used before leaving, the
// ten away count for nothing, and 6.766 - 2 = 4.766 remain.
TEST_F(SpinWheelTest, ASpinLeftHalfWayGoesOnWhenTheScreenComesBack) {
    OpenWheel();
    ASSERT_TRUE(Click("OnClickSpin"));
    Run(2);
    MainMenu::Instance->BackToMainMenu();
    Run(10);
    EXPECT_TRUE(Wheel()->isSpinning);
    MainMenu::Instance->OnClickSpinWheelButton();
    EXPECT_NEAR(RunUntil([] { return !Wheel()->isSpinning; }), 4.766, 0.05);
    EXPECT_TRUE(Active("claimRewardPanel"));

    // A spin granted while the screen is away (an ad's reward arriving late) runs its whole time.
    ASSERT_TRUE(Click("OnClickClaimReward"));
    MainMenu::Instance->BackToMainMenu();
    Frames(1);
    Wheel()->StartSpin();
    Run(1);
    MainMenu::Instance->OnClickSpinWheelButton();
    EXPECT_NEAR(RunUntil([] { return !Wheel()->isSpinning; }), 6.766, 0.05);
}

// The angles are sector middles: 112.5 lies between 90 and 135, the 100 coins. From 100 coins, 3
// hints and 3 helicopters, a doubled claim gives 100 + 2 * 100 = 300 coins or 3 + 2 * 1 = 5
// helicopters. The quest counts one spin per claim, doubled or empty alike, but none at level 9.
TEST_F(SpinWheelTest, AClaimPaysItsSectorTimesTheMultiplierAndCountsForTheQuest) {
    struct Case {
        const char* what;
        float z;
        bool doubled;
        int level;
        int coins, hints, helicopters;
        int quest;
    };
    const Case cases[] = {
        {"100 coins", 112.5f, false, 11, 200, 3, 3, 1},
        {"100 coins twice over", 112.5f, true, 11, 300, 3, 3, 1},
        {"2 hints", 247.5f, false, 11, 100, 5, 3, 1},
        {"1 helicopter twice over", 157.5f, true, 11, 100, 3, 5, 1},
        {"nothing, still a spin for the quest", 337.5f, true, 11, 100, 3, 3, 1},
        {"before the quests open", 112.5f, false, 9, 200, 3, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Relaunch();
        Store().DeleteAll();
        OpenWheel(c.level);
        StopAt(c.z);
        ASSERT_TRUE(Click(c.doubled ? "OnClickClaimX2Reward" : "OnClickClaimReward"));
        if (c.doubled) Run(1.5);  // the ad plays and closes
        EXPECT_EQ(Events(c.doubled ? "OnClick_Claim_X2_SpinWheel_AD" : "OnClick_Claim_SpinWheel"), 1);
        EXPECT_EQ(AdRequests("ClaimX2"), c.doubled ? 1 : 0);
        EXPECT_FALSE(Active("claimRewardPanel"));
        EXPECT_EQ(UserData::coins, c.coins);
        EXPECT_EQ(UserData::numberOfHints, c.hints);
        EXPECT_EQ(UserData::numberOfHelicopters, c.helicopters);
        EXPECT_EQ(StoredInt("coins"), c.coins);
        EXPECT_EQ(TextOf("coinsText"), std::to_string(c.coins));
        // A counter the claim did not change is not written either, so it reads -1 from the store
        // while memory holds 3.
        EXPECT_EQ(StoredInt("numberOfHints"), c.hints == 3 ? -1 : c.hints);
        EXPECT_EQ(StoredInt("numberOfHelicopters"), c.helicopters == 3 ? -1 : c.helicopters);
        EXPECT_EQ(StoredInt("quest_numOfSpinsUsed"), c.quest == 0 ? -1 : c.quest);
    }
}

TEST_F(SpinWheelTest, AnEmptySectorShowsItsAmountWithThePreviousIcons) {
    OpenWheel();
    // The hint stop comes first to leave a known icon behind; the empty sector then changes the
    // amount text but no icon.
    StopAt(67.5f);  // 1 hint
    EXPECT_TRUE(Active("hintGO"));
    EXPECT_FALSE(Active("coinGO"));
    StopAt(337.5f);  // nothing
    EXPECT_EQ(TextOf("rewardText"), "0");
    EXPECT_TRUE(Active("hintGO"));
    EXPECT_FALSE(Active("coinGO"));
    EXPECT_FALSE(Active("helicopterGO"));
}

TEST_F(SpinWheelTest, WithoutAdsTheWheelSaysSoAndChangesNothing) {
    // Must come before OpenWheel, which gives the ads time to load.
    Steer().fill = false;
    OpenWheel();
    ASSERT_TRUE(Click("OnClickRewardedSpin"));
    Frames(2);
    EXPECT_EQ(Dialogue(), "Spin Reward Failed");
    EXPECT_FALSE(Wheel()->isSpinning);
    EXPECT_EQ(UserData::availableSpins, 1);

    StopAt(112.5f);
    // Without its ad the doubled claim pays nothing and keeps the panel open, so the plain claim
    // can still pay 100 + 100 = 200.
    ASSERT_TRUE(Click("OnClickClaimX2Reward"));
    Frames(2);
    EXPECT_EQ(Dialogue(), "Reward not available");
    EXPECT_TRUE(Active("claimRewardPanel")) << "the single claim stays possible";
    EXPECT_EQ(UserData::coins, 100);
    ASSERT_TRUE(Click("OnClickClaimReward"));
    EXPECT_EQ(UserData::coins, 200);
}

}  // namespace
