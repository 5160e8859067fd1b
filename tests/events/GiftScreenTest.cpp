/*
 * Checks the gift screen shown in the game scene, where watching a rewarded ad opens a box that
 * pays 50 coins and one booster picked at random, a hint or a helicopter. The fixture opens the
 * scene and lets an ad load before it activates the screen, so that a button click can play the ad
 * at once. Results are read from the live user data, the store and the visible objects.
 */
#include "game/events/GiftScreen.h"
#include "game/levelflow/DialogueManager.h"
#include "game/playerdata/UserData.h"
#include "menu/MenuFixture.h"
#include "sdk/Steering.h"

namespace {
using lotbreak::GiftScreen;
using lotbreak::UserData;

class GiftScreenTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Store().SetInt("currentLevelIndex", 13);
        Store().SetInt("coins", 100);
        Open("Game");
        Run(2);  // the rewarded ad has loaded
        Find("giftScreen")->SetActive(true);
        Frames(1);
    }
    static GiftScreen* Gift() { return Get<GiftScreen>("giftScreen"); }
    // Gives an empty text when no dialogue manager exists, so a comparison fails instead of
    // dereferencing null.
    static std::string Dialogue() {
        auto* d = lotbreak::DialogueManager::Instance.get();
        return d ? d->ShownText() : "";
    }
};

TEST_F(GiftScreenTest, AnOpenedBoxPaysFiftyCoinsAndExactlyOneBooster) {
    ASSERT_TRUE(Click("openButton"));
    EXPECT_EQ(Events("OnClick_OpenGift_WithAd_Lv_14"), 1);
    EXPECT_EQ(sdk::AdRequestLog::Count("GiftAd"), 1);
    Run(1.2);  // the ad plays and closes
    EXPECT_EQ(UserData::coins, 150);
    EXPECT_EQ(Store().GetInt("coins"), 150);
    // The booster is random, so the screen's own flag decides which expectations apply. Both
    // counts start at 3, and only the one that grew is written to the store.
    const bool hint = Gift()->isRewardHint;
    EXPECT_EQ(UserData::numberOfHints, hint ? 4 : 3);
    EXPECT_EQ(UserData::numberOfHelicopters, hint ? 3 : 4);
    EXPECT_EQ(Store().GetInt(hint ? "numberOfHints" : "numberOfHelicopters"), 4);
    EXPECT_FALSE(Store().HasKey(hint ? "numberOfHelicopters" : "numberOfHints"));
    EXPECT_TRUE(Active("rewardsParent"));
    EXPECT_EQ(Active("hintRewardGO"), hint);
    EXPECT_EQ(Active("helicopterRewardGO"), !hint);
    EXPECT_FALSE(Active("giftIcon"));
    EXPECT_FALSE(Active("openButton"));

    // After 1.5 s a closed box waits again, opened with another ad.
    Run(1.6);
    EXPECT_FALSE(Active("rewardsParent"));
    EXPECT_TRUE(Active("giftIcon"));
    ASSERT_TRUE(Click("OpenAnotherGO"));
    Run(1.2);
    EXPECT_EQ(UserData::coins, 200);
    // Two boxes add two boosters to the starting 3 + 3, whichever kinds were drawn.
    EXPECT_EQ(UserData::numberOfHints + UserData::numberOfHelicopters, 8);
    EXPECT_EQ(sdk::AdRequestLog::Count("GiftAd"), 2);
}

TEST_F(GiftScreenTest, AnOpenedBoxPlaysTheGiftSoundOnlyWhileSoundIsOn) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        UserData::isSound = sound;
        const int before = SoundsPlayed("gift");
        // Calling the handler directly grants the reward without an ad, so no frames need to run
        // between boxes.
        Gift()->OnClickOpenGift();
        EXPECT_EQ(SoundsPlayed("gift"), before + (sound ? 1 : 0));
    }
}

TEST_F(GiftScreenTest, HintsAndHelicoptersComeUpAboutEquallyOften) {
    const int boxes = 400;
    for (int i = 0; i < boxes; ++i) Gift()->OnClickOpenGift();
    const int hints = UserData::numberOfHints - 3, helicopters = UserData::numberOfHelicopters - 3;
    EXPECT_EQ(hints + helicopters, boxes);
    // With even odds 400 boxes give about 200 of each kind with a standard deviation of 10, so 160
    // lies four deviations below the mean.
    EXPECT_GT(hints, 160);
    EXPECT_GT(helicopters, 160);
    EXPECT_EQ(UserData::coins, 100 + 50 * boxes);
}

TEST_F(GiftScreenTest, LoseItLeavesForTheMenuWithNothingGranted) {
    ASSERT_TRUE(Click("OnClickLoseIt"));
    Frames(2);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(UserData::coins, 100);
    EXPECT_EQ(UserData::numberOfHints, 3);
    EXPECT_EQ(UserData::numberOfHelicopters, 3);
    EXPECT_FALSE(Store().HasKey("numberOfHints"));
}

TEST_F(GiftScreenTest, WithoutAnAdTheBoxStaysClosedAndSaysSo) {
    // The fixture has already loaded an ad. The process state is therefore reset and ad fill
    // switched off before the scene opens again; otherwise the click would find an ad ready.
    engine::ResetProcessState();
    sdk::Steering::Current().fill = false;
    Open("Game");
    Run(2);
    Find("giftScreen")->SetActive(true);
    Frames(1);
    ASSERT_TRUE(Click("openButton"));
    EXPECT_EQ(Dialogue(), "Reward not available");
    // Longer than the 1.2 s an ad needs to play and pay, so a late reward would show up in the
    // counts below.
    Run(2);
    EXPECT_EQ(UserData::coins, 100);
    EXPECT_EQ(UserData::numberOfHints + UserData::numberOfHelicopters, 6);
    EXPECT_TRUE(Active("giftIcon"));
    EXPECT_TRUE(Active("openButton"));
    EXPECT_FALSE(Active("rewardsParent"));
}

}  // namespace
