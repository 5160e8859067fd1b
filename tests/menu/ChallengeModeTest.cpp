/*
 * Drives the main menu's challenge list through scene openings and button presses, and checks the
 * rows against the stored marks. Fresh fills the store first, because the menu takes its state
 * from there when it opens; the helpers then read or press single rows. Challenges count from 1 on
 * screen but their stored marks count from 0, so challenge 3 has the marks ending in 2. Its board
 * has a third number, 3 + 16 = 19.
 */
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"

#include "game/board/LevelManager.h"
#include "game/menu/ChallengeModeButton.h"
#include "game/menu/ChallengeModeButtonsManager.h"
#include "game/menu/MainMenu.h"
#include "game/playerdata/UserData.h"
#include "menu/MenuFixture.h"

namespace {
using lotbreak::ChallengeModeButton;
using lotbreak::ChallengeModeButtonsManager;
using lotbreak::UserData;

enum class State { OutOfReach, Purchasable, Ready, Completed };

class ChallengeModeTest : public GameSceneTest {
  protected:
    // levelIndex counts from 0: 14 puts the player at level 15. The wipe comes before the writes,
    // so keys not named here are absent when a case begins.
    void Fresh(int levelIndex, int coins = 0) {
        engine::ResetProcessState();
        Store().DeleteAll();
        Store().SetInt("currentLevelIndex", levelIndex);
        Store().SetString("LastLoginDate", "2026-01-01");  // today's daily reward already offered
        Store().SetInt("coins", coins);
    }
    // The menu with the challenge panel open.
    static void OpenChallenges() {
        Open("MainMenu");
        // The race panel opens by itself at 15, 20 ...
        if (Active("levelRace")) {
            ASSERT_TRUE(Click("BackToMainMenu"));
        }
        // GoogleTest allows ASSERT only in functions that return void. A failure here ends this
        // helper, but the calling test goes on.
        ASSERT_TRUE(Click("OnClickChallengeModeButton"));
    }
    static engine::GameObject* Row(int k) { return Find("ChallengeModeButton_" + std::to_string(k)); }
    static ChallengeModeButton* Challenge(int k) {
        auto* row = Row(k);
        return row ? row->GetComponent<ChallengeModeButton>() : nullptr;
    }
    static bool On(const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); }
    // What the player sees of challenge k.
    static State StateOf(int k) {
        // Completed wins over Ready, and the unlock button counts only when neither group shows.
        // The row must exist, but the panel may be closed: the play test reads a row straight
        // after opening the menu.
        auto* c = Challenge(k);
        if (On(c->completedElements)) return State::Completed;
        if (On(c->playElements)) return State::Ready;
        return c->unlockButton->gameObject()->activeSelf() ? State::Purchasable : State::OutOfReach;
    }
    static std::string Requirement(int k) {
        return Challenge(k)->completeLevelImage->GetComponentInChildren<engine::Text>(true)->text;
    }
    static bool Badge() { return Find("alertIcon_ChallengeMode")->activeSelf(); }
    // Presses a button of challenge k (its unlock or Play button).
    static void Press(int k, const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button) << "challenge " << k;
        ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << "challenge " << k;
        // The press is only queued here, so a frame has to run before its effect can be checked.
        engine::Input::QueueButtonPress(button.get());
        Frames(1);
    }
    static engine::Ref<engine::Button> PlayButton(int k) {
        auto* play = Challenge(k)->playElements->GetComponentInChildren<engine::Button>(true);
        return engine::Ref<engine::Button>(play);
    }
};

TEST_F(ChallengeModeTest, AFirstVisitAtLevel15OffersChallenge1AndNamesTheOthersRequirements) {
    Fresh(14);
    OpenChallenges();
    EXPECT_FALSE(Active("lockedImage"));
    EXPECT_EQ(Find("ChallengeModeButton_51"), nullptr);
    // Challenge k asks for level 10 + 5 * k: 15 for the first, which this player has just reached,
    // and 20 for the second, which is still ahead.
    EXPECT_EQ(StateOf(1), State::Purchasable);
    EXPECT_FALSE(Challenge(1)->completeLevelImage->activeSelf());
    for (int k = 2; k <= 50; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(Row(k), nullptr);
        EXPECT_EQ(StateOf(k), State::OutOfReach);
        EXPECT_EQ(Requirement(k), "Complete Level " + std::to_string(10 + 5 * k));
        EXPECT_EQ(Challenge(k)->levelNumberText->text, std::to_string(k));
        EXPECT_EQ(Challenge(k)->myLevelNumber, k + 16);
    }
    EXPECT_EQ(Requirement(50), "Complete Level 260");
    EXPECT_FALSE(Badge());
}

TEST_F(ChallengeModeTest, UnlockingCostsItsPriceOrSaysThereAreNotEnoughCoins) {
    struct Case {
        int coins;
        int coinsAfter;
        bool unlocked;
    };
    // One coin short, then the exact price: 149 changes nothing, 150 buys the challenge and leaves
    // 0. The coins are compared in memory, in the store and on the label, so that the three cannot
    // drift apart. For the two stored keys below, -1 means that nothing was written.
    for (const Case& c : {Case{149, 149, false}, Case{150, 0, true}}) {
        SCOPED_TRACE(c.coins);
        Fresh(14, c.coins);
        OpenChallenges();
        Press(1, Challenge(1)->unlockButton);
        EXPECT_EQ(UserData::coins, c.coinsAfter);
        EXPECT_EQ(StoredInt("coins"), c.coinsAfter);
        EXPECT_EQ(TextOf("coinsText"), std::to_string(c.coinsAfter));
        EXPECT_EQ(Dialogue(), c.unlocked ? "" : "Not Enough Coins");
        EXPECT_EQ(StoredInt("unlockedChallengeLevels0"), c.unlocked ? 1 : -1);
        EXPECT_EQ(StoredInt("currentChallengeLevelIndex"), c.unlocked ? 17 : -1);
        EXPECT_EQ(UserData::isChallengeLevel, c.unlocked);
        EXPECT_EQ(StateOf(1), c.unlocked ? State::Ready : State::Purchasable);
        if (c.unlocked) {
            // Two flags that differ mean that exactly one icon is on; which one is left open.
            EXPECT_NE(On(Challenge(1)->hintReward), On(Challenge(1)->helicopterReward)) << "one reward icon";
            // Every mark is written, the others as 0.
            EXPECT_EQ(StoredInt("unlockedChallengeLevels49"), 0);
        }
    }
}

TEST_F(ChallengeModeTest, PlayMarksTheChallengePlayedAndStartsItsBoard) {
    // Level 31 is past the 25 that challenge 3 asks for, and it is no level at which the race
    // panel opens by itself.
    Fresh(30);
    Store().SetInt("unlockedChallengeLevels2", 1);
    Open("MainMenu");
    EXPECT_TRUE(Badge()) << "an unlocked, unplayed challenge lights the badge when the list is built";
    ASSERT_TRUE(Click("OnClickChallengeModeButton"));
    EXPECT_FALSE(Badge()) << "opening the list takes it away";
    ASSERT_EQ(StateOf(3), State::Ready);
    Press(3, PlayButton(3));
    EXPECT_EQ(StoredInt("playedChallengeLevels2"), 1);
    EXPECT_EQ(StoredInt("playedChallengeLevels0"), 0);
    EXPECT_EQ(StoredInt("currentChallengeLevelIndex"), 19);
    EXPECT_TRUE(UserData::isChallengeLevel);
    Frames(2);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Game");
    ASSERT_NE(lotbreak::LevelManager::Instance.get(), nullptr);
    EXPECT_EQ(lotbreak::LevelManager::Instance->levelNumber, 19);

    Open("MainMenu");
    EXPECT_FALSE(UserData::isChallengeLevel);
    // The board is never won in this test: the played mark written by the press is enough to show
    // the row as completed.
    EXPECT_EQ(StateOf(3), State::Completed);
    EXPECT_FALSE(Badge());
}

TEST_F(ChallengeModeTest, AnUnlockedChallengePlaysItsOwnBoardOnALaterVisitAndTheMenuPlayTheMainLevel) {
    Fresh(20, 300);  // level 21: challenges 1 and 2 purchasable
    OpenChallenges();
    Press(2, Challenge(2)->unlockButton);
    ASSERT_TRUE(UserData::isChallengeLevel);
    ASSERT_TRUE(Click("BackToMainMenu"));
    // The menu's own Play starts the main level, though the unlock armed the challenge.
    ASSERT_TRUE(Click("playButton"));
    Frames(3);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Game");
    EXPECT_FALSE(UserData::isChallengeLevel);
    // Index 20 is level 21; the armed challenge would have given board 2 + 16 = 18.
    EXPECT_EQ(lotbreak::LevelManager::Instance->levelNumber, 21);

    OpenChallenges();
    EXPECT_EQ(StateOf(2), State::Ready) << "the challenge stays ready to play";
    Press(2, PlayButton(2));
    Frames(2);
    EXPECT_EQ(lotbreak::LevelManager::Instance->levelNumber, 18);
}

TEST_F(ChallengeModeTest, ThePlayedCountReadsOnlyStoredOnes) {
    struct Case {
        const char* what;
        std::vector<int> stored;  // for the first challenges; -1 leaves the key absent
        int count;
    };
    // Only a stored 1 counts: of 2, an absent key, 1 and 7, just one does.
    const Case cases[] = {
        {"none stored", {}, 0},
        {"1, 0, 1", {1, 0, 1}, 2},
        {"other values are no mark", {2, -1, 1, 7}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(14);
        for (size_t i = 0; i < c.stored.size(); ++i)
            if (c.stored[i] != -1) Store().SetInt("playedChallengeLevels" + std::to_string(i), c.stored[i]);
        Open("MainMenu");
        auto* manager = ChallengeModeButtonsManager::Instance.get();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetPlayedLevelsLength(), c.count);
        // Marked after the list was built: the count reads the store again.
        Store().SetInt("playedChallengeLevels40", 1);
        // Index 40 lies beyond the marks that the cases store, so it adds exactly one.
        EXPECT_EQ(manager->GetPlayedLevelsLength(), c.count + 1);
    }
}

TEST_F(ChallengeModeTest, AMarkOutsideTheListIsReportedAndNothingIsStored) {
    Fresh(14);
    Open("MainMenu");
    auto* manager = ChallengeModeButtonsManager::Instance.get();
    // Valid indexes run from 0 to 49, so 50 and -1 are the nearest ones outside; the upper bound
    // in the message is exclusive. Index 0 is checked too, to show that a bad index is not moved
    // to the nearest row.
    manager->SetPlayedLevelState(50, true);
    manager->SetChallengeLevelState(-1, true);
    EXPECT_TRUE(LogHas("played mark of challenge index 50 outside 0..50"));
    EXPECT_EQ(StoredInt("playedChallengeLevels50"), -1);
    EXPECT_EQ(StoredInt("playedChallengeLevels0"), -1);
    EXPECT_EQ(StoredInt("unlockedChallengeLevels0"), -1);
}

TEST_F(ChallengeModeTest, TheListScrollsFromTheFirstChallengeToTheLast) {
    Fresh(14);
    OpenChallenges();
    // The row sits in the scroll content and the content directly in the view, hence two steps up.
    // Another layer between them would break this lookup.
    auto* view = Row(1)->transform()->parent()->parent()->gameObject()->GetComponent<engine::ScrollRect>();
    ASSERT_NE(view, nullptr);
    auto* viewRect = view->GetComponent<engine::RectTransform>();
    auto inView = [&](int k) {
        const engine::Rect row = Row(k)->GetComponent<engine::RectTransform>()->CanvasRect();
        const engine::Rect frame = viewRect->CanvasRect();
        // y grows upward, so y is the lower edge and y + height the upper one. Half a unit is
        // allowed for rounding.
        return row.y >= frame.y - 0.5f && row.y + row.height <= frame.y + frame.height + 0.5f;
    };
    EXPECT_GT(view->ScrollableHeight(), 45 * 180.0f);
    EXPECT_TRUE(inView(1));
    EXPECT_FALSE(inView(50));
    view->Drag(view->ScrollableHeight() + 500);  // past the end stops at the end
    Frames(1);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition, 0);
    EXPECT_FALSE(inView(1));
    EXPECT_TRUE(inView(50));
}

}  // namespace
