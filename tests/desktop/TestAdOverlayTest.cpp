/*
 * Presents a rewarded ad through sdk::AdDisplay and taps on TestAdOverlay to see when the reward
 * is earned and which taps close the ad. The fixture draws the overlay once, so that its buttons
 * have places before a test taps them. The ad's callbacks count into rewards and closes, which the
 * tests read after moving the engine on.
 */
#include <gtest/gtest.h>

#include "apps/desktop/DrawList.h"
#include "apps/desktop/SpriteAtlas.h"
#include "apps/desktop/TestAdOverlay.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/Screen.h"
#include "sdk/AdDisplay.h"
#include "sdk/Steering.h"

namespace {

// A rewarded test ad of 2 s on a 540 x 960 window, closed by the player.
class TestAdOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        sdk::Steering::Current().autoCloseAds = false;
        // With closing left to the player, these 2 seconds divide the cases below: 0.5 falls
        // short, 2.1 is past the end.
        sdk::Steering::Current().showDuration = 2;
        lotbreak::DrawList list;
        overlay.Draw(list, 540, 960);  // lays out for the window
    }
    void TearDown() override { engine::ResetProcessState(); }

    void Show() {
        sdk::AdDisplay::Presentation p;
        p.reward = [this] { ++rewards; };
        p.closed = [this] { ++closes; };
        sdk::AdDisplay::Present(sdk::AdNetwork::AdMob, sdk::AdFormat::Rewarded, true, std::move(p));
        // One step brings the ad up before the test looks for it.
        engine::Engine::Step();
    }
    void TapCentre(const SDL_FRect& r) { overlay.Tap(r.x + r.w / 2, r.y + r.h / 2); }

    // Declared before overlay, which is built from it: members are initialised in this order.
    lotbreak::SpriteAtlas atlas;
    lotbreak::TestAdOverlay overlay{atlas};
    int rewards = 0, closes = 0;
};

TEST_F(TestAdOverlayTest, ClosingARewardedAdEarlyForfeitsTheRewardAndWatchingItEarnsIt) {
    struct Case {
        double watched;
        int rewards;
    };
    for (Case c : {Case{0.5, 0}, Case{2.1, 1}}) {
        // Both cases share one fixture, so the counts start again for each.
        rewards = closes = 0;
        Show();
        ASSERT_TRUE(overlay.Visible());
        engine::Engine::RunSeconds(c.watched);
        EXPECT_TRUE(overlay.Visible()) << "the window's ads wait for the player";
        TapCentre(overlay.CloseButton());
        // The close is checked two frames after the tap.
        engine::Engine::RunFrames(2);
        EXPECT_FALSE(overlay.Visible());
        EXPECT_EQ(closes, 1) << "watched " << c.watched;
        EXPECT_EQ(rewards, c.rewards) << "watched " << c.watched;
    }
}

TEST_F(TestAdOverlayTest, TheAdTakesEveryTapAndOnlyTheCloseButtonClosesIt) {
    Show();
    // True means the ad took the tap, even at the window's centre.
    EXPECT_TRUE(overlay.Tap(270, 480));
    TapCentre(overlay.LearnMoreButton());
    engine::Engine::RunFrames(2);
    EXPECT_TRUE(overlay.Visible());
    EXPECT_EQ(closes, 0);
    // Without an ad on screen, taps go to the game.
    TapCentre(overlay.CloseButton());
    engine::Engine::RunFrames(2);
    EXPECT_FALSE(overlay.Visible());
    EXPECT_FALSE(overlay.Tap(270, 480));
}

}  // namespace
