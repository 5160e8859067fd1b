/*
 * Drives the navigator's keyboard actions against the booted game and judges them by the buttons
 * it then reports as reachable. Set-up boots to the first scene, claims the daily reward and keeps
 * the resulting button names as the hub's baseline. The tests open a panel, a dialogue or an ad,
 * call Back, Confirm, Next or Move, and compare button names, the active scene or the coin
 * balance. Run stands between most actions and checks because opening and closing need game time
 * to take effect.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameTestWorld.h"
#include "apps/desktop/UiNavigator.h"
#include "engine/Screen.h"
#include "game/board/GameManager.h"
#include "game/playerdata/UserData.h"
#include "sdk/AdDisplay.h"

namespace {
using lotbreak::UiNavigator;

// The keys' actions on the game's own screens: a player at level 8 on the menu, the daily reward
// claimed, in a 540 x 960 window.
class UiNavigatorTest : public GameTestWorld {
  protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        // Stored before the boot, so the first scene already starts with it. The index counts from
        // zero: 7 is level 8.
        engine::SettingsStore::Current().SetInt("currentLevelIndex", 7);
        BootToFirstScene();
        Run(3);
        Click("claimButton");
        Run(3);
        // Taken only after the claim and a further wait, so the baseline describes the plain hub.
        hub = Names();
    }
    // The buttons a player can reach now, by name.
    static std::string Names() {
        // The names are joined in the order the navigator reports them, so comparing two results
        // checks the order as well as the set.
        std::string out;
        for (engine::Button* b : UiNavigator::ReachableButtons()) out += b->gameObject()->name + " ";
        return out;
    }
    UiNavigator nav;
    std::string hub;
};

TEST_F(UiNavigatorTest, EscapeClosesTheTopPanelAndDoesNothingOnTheHub) {
    ASSERT_NE(hub.find("playButton"), std::string::npos) << hub;
    EXPECT_FALSE(nav.Back()) << "the hub has no way back";
    Run(1);
    EXPECT_EQ(Names(), hub);
    // Each round relies on the previous one having returned to the hub, which its last comparison
    // checks.
    for (const char* opener :
         {"OnClickSettingsButton", "OnClickShopButton", "OnClickSpinWheelButton", "OnClickDailyQuestButton",
          "OnClickTrophyButton", "OnClickChallengeModeButton"}) {
        Click(opener);
        Run(1);
        // Without this check, an opener that did nothing would still satisfy the later comparison
        // with the hub.
        ASSERT_NE(Names(), hub) << opener << " opened nothing";
        EXPECT_TRUE(nav.Back()) << opener;
        Run(1);
        EXPECT_EQ(Names(), hub) << "Escape did not close what " << opener << " opened";
    }
}

TEST_F(UiNavigatorTest, EscapeClosesATestAdAndTheEarlyCloseEarnsNothing) {
    sdk::Steering::Current().autoCloseAds = false;  // the player closes it, long before its end
    // The ad would last 30, while the test runs for only 0.5 and then 1, so its disappearance must
    // come from Back and not from its natural end.
    sdk::Steering::Current().showDuration = 30;
    const int coins = lotbreak::UserData::coins;
    Click("OnClickShopButton");
    Run(1);
    Click("watchAdFreePackButton");
    Run(0.5);
    ASSERT_TRUE(sdk::AdDisplay::Current()) << "no ad on screen";
    EXPECT_FALSE(nav.Confirm()) << "Enter must not press what is under the ad";
    EXPECT_TRUE(nav.Back());
    Run(1);
    EXPECT_FALSE(sdk::AdDisplay::Current());
    EXPECT_EQ(lotbreak::UserData::coins, coins);
}

TEST_F(UiNavigatorTest, EscapeClosesTheLevelsSettingsDialogueAndEnterPlays) {
    EXPECT_TRUE(nav.Confirm()) << "Enter presses Play on the menu";
    Run(2);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Game");
    Click("settingsButton");
    Run(1);
    ASSERT_TRUE(Active("CloseSettingsScreen"));
    EXPECT_TRUE(nav.Back());
    Run(1);
    EXPECT_FALSE(Active("CloseSettingsScreen"));
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Game") << "Escape closed the dialogue, not the level";
}

TEST_F(UiNavigatorTest, EnterOnTheFailedScreenRestartsAndNeverSpendsCoins) {
    ASSERT_TRUE(nav.Confirm());
    Run(2);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Game");
    // Passing the current count takes all remaining moves in one call, which brings up the failed
    // screen without playing the level.
    lotbreak::GameManager::Instance->SubtractNumberOfMoves(lotbreak::GameManager::Instance->movesCount);
    Run(2);
    ASSERT_TRUE(Active("failedScreen"));
    // Read once the screen is up, so the comparison below covers only what Enter does there.
    const int coins = lotbreak::UserData::coins;
    EXPECT_TRUE(nav.Confirm());
    Run(1);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Game");
    EXPECT_FALSE(Active("failedScreen")) << "Enter did not restart the level";
    EXPECT_EQ(lotbreak::UserData::coins, coins) << "Enter revived with coins";
}

TEST_F(UiNavigatorTest, TheHighlightMovesOnlyOverReachableButtonsAndEnterPressesIt) {
    // Gives an empty name when nothing is focused, so the loops can use it before the first Next.
    auto focusedName = [this] { return nav.focused() ? nav.focused()->gameObject()->name : std::string(); };
    EXPECT_EQ(nav.focused(), nullptr);
    // The limit of 12 steps keeps a highlight that never reaches the button from looping forever;
    // the assertion below then reports it.
    for (int i = 0; i < 12 && focusedName() != "settingButton"; ++i) nav.Next(1);
    ASSERT_EQ(focusedName(), "settingButton");
    EXPECT_TRUE(nav.Confirm());
    Run(1);
    // The settings panel now covers the hub's buttons: the highlight only reaches the panel's.
    std::set<std::string> seen;
    // Eight steps are more than the five expected names, so a highlight that wraps round meets
    // them all; the set drops the repeats.
    for (int i = 0; i < 8; ++i) {
        nav.Next(1);
        seen.insert(focusedName());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"soundButtonImage", "vibrationButtonImage", "BackToMainMenu",
                                           "settingButton", "backButton"}));
    // Arrows move to a neighbour in that direction.
    while (focusedName() != "soundButtonImage") nav.Next(1);
    // The sound and vibration switches stand one above the other, the card's Close below them.
    nav.Move(0, -1);
    EXPECT_EQ(focusedName(), "vibrationButtonImage");
    nav.Move(0, -1);
    EXPECT_EQ(focusedName(), "BackToMainMenu");
    nav.Move(0, 1);
    EXPECT_EQ(focusedName(), "vibrationButtonImage");
}

}  // namespace
