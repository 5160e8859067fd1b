// The failed screen and its revives, the skip-level offer and the boss-level screen.
#include "LevelFlowFixture.h"
#include "engine/RectTransform.h"

using lotbreak::UserData;
using lotbreak::Vehicle;

namespace {
// Each value matches one of the three reason pictures on the failed screen, so a test can loop
// over the reasons and expect one picture at a time.
enum class Reason { Pedestrian, Collisions, Moves };

// Fails the level as the board does for each reason.
void Fail(Reason reason) {
    // The first car on the board raises the failure for two of the reasons. The board must hold at
    // least one car, because the child is used without a check.
    auto* car = lotbreak::GameManager::Instance->vehicles->transform()->GetChild(0)->gameObject();
    auto* vehicle = car->GetComponent<Vehicle>();
    switch (reason) {
        case Reason::Pedestrian:
            // The three flags stand for pedestrian, collisions and moves in that order, and one is
            // set per call.
            vehicle->ShowFailScreen(true, false, false);
            break;
        case Reason::Collisions:
            vehicle->ShowFailScreen(false, true, false);
            break;
        case Reason::Moves:
            // Running out of moves is not reported through a flag. The whole remaining count is
            // subtracted, so it lands on 0 and the manager raises the failed screen itself. Later
            // checks for 0 moves rely on this.
            lotbreak::GameManager::Instance->SubtractNumberOfMoves(
                lotbreak::GameManager::Instance->movesCount);
            break;
    }
    // One engine step runs here so that callers see the state a frame after the failure.
    engine::Engine::Step();
}
}  // namespace

TEST_F(LevelFlowTest, FailedScreenShowsExactlyTheReasonOfTheFailure) {
    struct Case {
        Reason reason;
        bool pedestrian, collisions, moves;
    };
    for (Case c : {Case{Reason::Pedestrian, true, false, false}, Case{Reason::Collisions, false, true, false},
                   Case{Reason::Moves, false, false, true}}) {
        // The framework has already called SetUp once before the body and calls TearDown once
        // after it. Each case adds its own pair, so both must stand being repeated within one
        // test.
        SetUp();
        Play(3);
        Fail(c.reason);
        EXPECT_TRUE(Active("failedScreen"));
        EXPECT_EQ(Active("failedScreen_PedestrianImage"), c.pedestrian);
        EXPECT_EQ(Active("failedScreen_collisionsImage"), c.collisions);
        EXPECT_EQ(Active("failedScreen_numOfMovesImage"), c.moves);
        EXPECT_FALSE(Vehicle::canTakeInput);
        // A count of exactly 1 also catches the event being sent again on the following step.
        EXPECT_EQ(Events("Level_Fail_Level_3"), 1);
        TearDown();
    }
}

// "Coins Not Enough" shows where it hides none of the failed screen's buttons.
TEST_F(LevelFlowTest, AShortReviveMessageHidesNoButtonOfTheFailedScreen) {
    // With 0 coins against a price of 2000, the revive is refused and the message appears.
    Play(3, 0);
    Fail(Reason::Moves);
    Click("OnClickReviveWithCoins");
    ASSERT_EQ(Dialogue(), "Coins Not Enough");
    // Both rectangles are taken in canvas coordinates, which makes the message box and the buttons
    // comparable although they sit under different parents.
    engine::Rect box = Find("dialogueBox")->GetComponent<engine::RectTransform>()->CanvasRect();
    int buttons = 0;
    for (engine::Transform* t : Find("failedPanel")->transform()->children()) {
        if (!t->gameObject()->GetComponent<engine::Button>()) continue;
        ++buttons;
        engine::Rect b = t->gameObject()->GetComponent<engine::RectTransform>()->CanvasRect();
        // Two rectangles overlap when each starts before the other ends on both axes. The
        // comparison is strict, so touching edges pass: a box from 0 to 10 and a button starting
        // at 10 give 10 < 10, which is false.
        bool overlap = box.x < b.x + b.width && b.x < box.x + box.width && box.y < b.y + b.height &&
                       b.y < box.y + box.height;
        EXPECT_FALSE(overlap) << "the message hides " << t->gameObject()->name;
    }
    // Without this count the loop would pass even if it found no button at all. Adding or removing
    // a button on the panel means changing the number.
    EXPECT_EQ(buttons, 4);
}

TEST_F(LevelFlowTest, ReviveWithCoinsNeedsTheFullPrice) {
    struct Case {
        int coins;
        bool revived;
        int coinsAfter;
        const char* message;
    };
    // The cases sit around the price of 2000: the exact sum is enough and leaves 0, one coin less
    // is refused and costs nothing, and 2500 leaves 500.
    for (Case c :
         {Case{2000, true, 0, ""}, Case{1999, false, 1999, "Coins Not Enough"}, Case{2500, true, 500, ""}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins");
        SetUp();
        Play(3, c.coins);
        Fail(Reason::Moves);
        auto* price = Find("revivePriceText")->GetComponent<engine::Text>();
        EXPECT_EQ(price->text, "2000");
        // Comparing the two truth values checks both directions: the warning colour must be there
        // when coins are short and absent when they suffice. It is read before the click, while
        // the coins are still unspent.
        EXPECT_EQ(price->color == Ui()->revivePriceShortColor, !c.revived) << "the price warns when short";
        Click("OnClickReviveWithCoins");
        EXPECT_EQ(UserData::coins, c.coinsAfter);
        // The stored value is checked next to the one in memory, so a payment that was never saved
        // would show.
        EXPECT_EQ(StoredInt(UserData::prefs_coins), c.coinsAfter);
        EXPECT_EQ(Active("failedScreen"), !c.revived);
        EXPECT_EQ(Vehicle::canTakeInput, c.revived);
        // Fail has taken the count to 0, so a refused revive leaves 0 and a paid one gives 5.
        EXPECT_EQ(Manager()->movesCount, c.revived ? 5 : 0);
        EXPECT_EQ(Dialogue(), c.message);
        EXPECT_EQ(Events("Revived_With_Coins"), c.revived ? 1 : 0);
        EXPECT_EQ(Events("Revived_Clicked_Not_Enough_Coins_Shown"), c.revived ? 0 : 1);
        TearDown();
    }
}

TEST_F(LevelFlowTest, ARevivedLevelHasFiveMovesWhateverTheReason) {
    for (Reason reason : {Reason::Pedestrian, Reason::Collisions, Reason::Moves}) {
        SCOPED_TRACE(static_cast<int>(reason));
        SetUp();
        Play(12);
        // The starting count of 13 must differ from 5, or the check after the revive would prove
        // nothing.
        ASSERT_EQ(Manager()->movesCount, 13);
        Fail(reason);
        Click("OnClickReviveWithAd");
        EXPECT_TRUE(Active("failedScreen"));  // nothing changes before the ad has closed
        Run(1.5);
        EXPECT_EQ(AdRequests("ReviveAd"), 1);
        EXPECT_FALSE(Active("failedScreen"));
        // Fail subtracts moves only for Reason::Moves, where adding 5 to 0 would also give 5. The
        // other two reasons show that the count is set to 5 rather than raised by it.
        EXPECT_EQ(Manager()->movesCount, 5);
        EXPECT_EQ(Ui()->movesCountText->text, "moves: 5");
        EXPECT_TRUE(Vehicle::canTakeInput);
        EXPECT_FALSE(Car("Car_1")->movementRestriction);
        EXPECT_EQ(Events("Revived_With_Ad"), 1);
        TearDown();
    }
}

TEST_F(LevelFlowTest, ReviveAdWithoutRewardChangesNothing) {
    // The ad can still be filled, but it closes without granting the reward.
    Steer().reward = false;
    Play(3);
    Fail(Reason::Moves);
    Click("OnClickReviveWithAd");
    Run(1.5);
    EXPECT_TRUE(Active("failedScreen"));
    EXPECT_EQ(Manager()->movesCount, 0);
    EXPECT_EQ(Events("Revived_With_Ad"), 0);
}

TEST_F(LevelFlowTest, RestartLoadsTheSameLevelAfresh) {
    Play(4);
    Fail(Reason::Moves);
    Click("RestartLevel");
    Frames(2);
    // The scene was "Game" before the restart too, so the name alone shows no reload. The hidden
    // failed screen and the full 13 moves below do.
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Game");
    EXPECT_FALSE(Active("failedScreen"));
    EXPECT_TRUE(Vehicle::canTakeInput);
    EXPECT_EQ(Manager()->movesCount, 13);
    // The index counts from 0, so level 4 is stored as 3, and a restart must not advance it.
    EXPECT_EQ(UserData::currentLevelIndex, 3);
    EXPECT_EQ(SoundsPlayed("button"), 1);
}

TEST_F(LevelFlowTest, SkipButtonShowsAfterFifteenSecondsFromLevelTwoOnly) {
    struct Case {
        int level;
        double at;
        bool completeFirst;
        bool shown;
    };
    // 14.9 and 15.05 lie on either side of the 15 second mark. Level 1 gets no offer even at 30
    // seconds, and a level already completed gets none at 20.
    for (Case c : {Case{2, 14.9, false, false}, Case{2, 15.05, false, true}, Case{1, 30, false, false},
                   Case{2, 20, true, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.at));
        SetUp();
        Play(c.level);
        if (c.completeFirst) Ui()->CompleteLevel();
        // Time is counted from the end of Play, two frames after the scene was loaded, so the
        // limits in the cases need a small margin around 15.
        RunUntilLevelTime(c.at);
        EXPECT_EQ(Active("skipLevelButton"), c.shown);
        TearDown();
    }
}

// Coins, trophies and the way out are the same for a skipped level as for a won one.
TEST_F(LevelFlowTest, SkippedLevelPaysLikeAWonOne) {
    struct Outcome {
        int coins = 0, trophies = 0, completions = 0;
        std::string scene;
    };
    // The lambda returns a value, so fatal ASSERT checks cannot be used directly in it; they need
    // a function returning void.
    auto playOut = [&](bool skip) {
        SetUp();
        Play(15, 50);
        if (skip) {
            RunUntilLevelTime(15.1);
            Click("OnClickSkipLevel");
            Run(1.0);  // the rewarded ad plays and closes
            EXPECT_EQ(Events("Reward_Skip_Level"), 1);
        } else {
            Click("OnClickCloseScreen");  // level 15 first explains traffic signals
            // Play puts three cars on the board by default, and tapping them all clears it.
            for (const char* car : {"Car_1", "Car_2", "Car_3"}) Tap(car);
        }
        Run(6);
        Click("OnClickContinueButton");  // level 15 shows the league table, which leads on
        Run(4);
        // The results are copied out before TearDown, because they live in static state that the
        // next run sets up anew.
        Outcome o{UserData::coins, UserData::userTrophies, Events("Level_Complete_Level_15"),
                  engine::SceneManager::activeSceneName()};
        TearDown();
        return o;
    };
    Outcome won = playOut(false);
    Outcome skipped = playOut(true);
    // The board pays one coin a car: 50 at the start plus 3 cars makes 53.
    EXPECT_EQ(won.coins, 53);
    EXPECT_EQ(won.trophies, 10);
    EXPECT_EQ(skipped.coins, won.coins);
    EXPECT_EQ(skipped.trophies, won.trophies);
    EXPECT_EQ(skipped.completions, 1);
    EXPECT_EQ(skipped.scene, "MainMenu");
}

TEST_F(LevelFlowTest, SkipOfferWithoutAnAdShowsRewardNotAvailable) {
    // No ad can be filled, so the offer ends in a message and the level stays unfinished. The
    // click itself is still counted.
    Steer().fill = false;
    Play(2);
    RunUntilLevelTime(15.1);
    Click("OnClickSkipLevel");
    EXPECT_EQ(Dialogue(), "Reward not available");
    EXPECT_FALSE(Ui()->levelCompleted());
    EXPECT_EQ(Events("OnClick_SkipLevel"), 1);
}

TEST_F(LevelFlowTest, BossLevelOpensWithItsScreenAndTheRewardPictureOfTheLeague) {
    struct Case {
        int level;
        bool trophyPicture;
    };
    for (Case c : {Case{11, false}, Case{17, true}}) {
        SetUp();
        Play(c.level);
        EXPECT_TRUE(Active("bossLevelScreen"));
        // Both pictures are checked, since showing the right one while leaving the other on would
        // also be wrong.
        EXPECT_EQ(Active("trophyReward_BossLevel"), c.trophyPicture);
        EXPECT_EQ(Active("NotrophyReward_BossLevel"), !c.trophyPicture);
        EXPECT_FALSE(Vehicle::canTakeInput);
        EXPECT_EQ(Events("Boss_Level_Screen_Shown"), 1);
        TearDown();
    }
}

TEST_F(LevelFlowTest, BossLevelIsPlayedOnlyAfterACompletedRewardedAd) {
    struct Case {
        bool fill, reward;
        bool playable;
        const char* message;
    };
    for (Case c : {Case{true, true, true, ""}, Case{false, true, false, "Reward not available"},
                   Case{true, false, false, ""}}) {
        SCOPED_TRACE(std::string("fill ") + (c.fill ? "on" : "off") + ", reward " +
                     (c.reward ? "on" : "off"));
        SetUp();
        Steer().fill = c.fill;
        Steer().reward = c.reward;
        Play(11);
        Click("OnClick_BossLevelPlay");
        // The message has to be read before the run below, because a message hides 1.5 seconds
        // after it is shown.
        EXPECT_EQ(Dialogue(), c.message);
        Run(1.5);
        EXPECT_EQ(Active("bossLevelScreen"), !c.playable);
        EXPECT_EQ(Vehicle::canTakeInput, c.playable);
        Tap("Car_1");
        Run(0.1);
        // Car returns null for a car that is gone, so the pointer is tested first. The run before
        // this is kept to 0.1 seconds so that a tapped car is still on the board and moving.
        EXPECT_EQ(Car("Car_1") && Car("Car_1")->canMove, c.playable) << "a tap on a car";
        EXPECT_EQ(Events("Boss_Level_Play_Rewarded_Ad"), c.playable ? 1 : 0);
        TearDown();
    }
}

TEST_F(LevelFlowTest, SkippedBossLevelMovesOnWithoutPay) {
    // Starting with 10 coins lets the check below tell unchanged coins from coins reset to 0.
    Play(11, 10);
    Click("OnClick_BossLevelSkip");
    EXPECT_EQ(AdRequests("BossLevelSkip"), 1);
    EXPECT_EQ(Events("Boss_Level_Skipped"), 1);
    EXPECT_TRUE(Active("loadingScreen"));
    Run(1.1);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(UserData::coins, 10);
    EXPECT_EQ(UserData::userTrophies, 0);
    EXPECT_EQ(Events("Level_Complete_Level_11"), 0);
    EXPECT_EQ(Events("Boss_Level_Skip_AD"), 1) << "sent when the interstitial has closed";
    // Level 11 starts with index 10, so 11 means one step forward.
    EXPECT_EQ(UserData::currentLevelIndex, 11) << "the level map moves on past the skipped boss level";
}

// The last tap spends the last move and clears the board: the failed screen is up while the car
// leaves, then the level is won. Its buttons then do nothing, and the win is paid in full.
TEST_F(LevelFlowTest, FailedScreenButtonsDoNothingOnceTheLevelIsWon) {
    for (const char* button : {"RestartLevel", "OnClickReviveWithCoins", "OnClickReviveWithAd"}) {
        SCOPED_TRACE(button);
        SetUp();
        // One car lets a single tap clear the board. The 5000 coins cover the revive price of
        // 2000, so lack of money cannot be what stops the coin revive.
        Play(12, 5000, 1);
        Manager()->SetNumberOfMoves(1);
        Tap("Car_1");
        ASSERT_TRUE(Active("failedScreen"));
        // Waits for the car to leave, for at most 120 frames, so a level that is never won fails
        // the next check instead of hanging.
        for (int i = 0; i < 120 && !Ui()->levelCompleted(); ++i) Frames(1);
        ASSERT_TRUE(Ui()->levelCompleted());
        // The click must fall in the gap after the win is recorded and before the win screen
        // appears, while the failed screen's buttons can still be reached.
        ASSERT_FALSE(Active("levelCompleteScreen"));
        Click(button);
        Run(6);
        EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
        // 5000 plus one coin for the single car; a coin revive would have taken 2000 from it.
        EXPECT_EQ(UserData::coins, 5001);
        EXPECT_EQ(StoredInt(UserData::prefs_coins), 5001);
        EXPECT_EQ(UserData::currentLevelIndex, 12);
        EXPECT_EQ(AdRequests("ReviveAd"), 0);
        EXPECT_EQ(Events("Revived_With_Coins") + Events("Revived_With_Ad"), 0);
        EXPECT_EQ(Events("Level_Start_Level_12"), 1);  // never restarted
        TearDown();
    }
}
