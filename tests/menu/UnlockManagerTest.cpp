/*
 * Tests how features stay locked until their level, in two settings. UnlockManagerTest builds a
 * manager, or a single LockedImage, on bare objects and checks the rules one at a time;
 * MenuUnlockTest opens the real menu and checks that its lock list, symbols, hands and notice
 * follow them together. The level comes from UserData::currentLevelIndex, a static that counts
 * from 0, so it has to be set after any process reset and before the code that reads it.
 */
#include <string>
#include <vector>

#include "engine/Input.h"
#include "game/menu/LevelButtonsManager.h"
#include "game/menu/LockedImage.h"
#include "game/menu/UnlockManager.h"
#include "game/playerdata/UserData.h"
#include "menu/MenuFixture.h"

namespace {
using lotbreak::LockedScreen;
using lotbreak::LockScreenType;
using lotbreak::UnlockManager;
using lotbreak::UserData;

// A manager on bare objects: a notice with its text, and per entry a hand and a badge, all hidden.
class UnlockManagerTest : public GameSceneTest {
  protected:
    // The parts of a LockedScreen that the tests vary; Make fills in the rest.
    struct Entry {
        LockScreenType type;
        int unlockLevel;
        bool canShowLockImage = true;
        bool canAlert = true;
    };

    // Can be called once per case: it forgets the objects of the call before and makes new ones.
    // Names carry the entry's index, so "Feature 1" in the notice tells that the second entry was
    // used.
    UnlockManager* Make(const std::vector<Entry>& entries) {
        auto* holder = engine::World::Create("UnlockManager");
        notice_ = engine::World::Create("lockedImage");
        notice_->SetActive(false);
        // A child of the notice, so it is shown and hidden along with it.
        text_ = engine::World::Create("lockedText", notice_->transform())->AddComponent<engine::Text>();
        hands_.clear();
        badges_.clear();
        auto* manager = holder->AddComponent<UnlockManager>();
        manager->lockedImage = notice_;
        manager->lockedText = text_;
        for (size_t i = 0; i < entries.size(); ++i) {
            LockedScreen s;
            s.lockScreen = entries[i].type;
            s.unlockLevel = entries[i].unlockLevel;
            s.canShowLockImage = entries[i].canShowLockImage;
            s.canAlert = entries[i].canAlert;
            s.screenName = "Feature " + std::to_string(i);
            hands_.push_back(engine::World::Create("hand_" + std::to_string(i)));
            badges_.push_back(engine::World::Create("badge_" + std::to_string(i)));
            hands_.back()->SetActive(false);
            badges_.back()->SetActive(false);
            s.handIcon = hands_.back();
            s.alertIcon = badges_.back();
            manager->lockedScreens.push_back(s);
        }
        return manager;
    }
    static void AtLevel(int levelNumber) { UserData::currentLevelIndex = levelNumber - 1; }
    std::vector<bool> Hands() const { return States(hands_); }
    std::vector<bool> Badges() const { return States(badges_); }
    // Keeps the order of the entries, so position i in a result belongs to entry i.
    static std::vector<bool> States(const std::vector<engine::GameObject*>& objects) {
        std::vector<bool> out;
        for (auto* g : objects) out.push_back(g->activeSelf());
        return out;
    }

    // Plain pointers to objects that live in the world; after a process reset they are of no use
    // until Make has run again.
    engine::GameObject* notice_ = nullptr;
    engine::Text* text_ = nullptr;
    std::vector<engine::GameObject*> hands_, badges_;
};

TEST_F(UnlockManagerTest, TryUnlockShowsTheNoticeOfTheLastEntryOfTheTypeBelowItsLevel) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        int level;
        bool notice;
        std::string text;
    };
    const Case cases[] = {
        {"one below its level",
         {{LockScreenType::DailyQuest, 12}},
         11,
         true,
         "Feature 0 will Unlock \r\nat Level 12"},
        {"unlocked at its level", {{LockScreenType::DailyQuest, 12}}, 12, false, ""},
        {"notice switched off", {{LockScreenType::DailyQuest, 12, false}}, 1, false, ""},
        {"the later of two entries counts",
         {{LockScreenType::DailyQuest, 8}, {LockScreenType::DailyQuest, 15}},
         10,
         true,
         "Feature 1 will Unlock \r\nat Level 15"},
        {"another type's entry is not used", {{LockScreenType::SpinWheel, 30}}, 1, false, ""},
    };
    // The reset comes first because it also puts the level back to its start value, so AtLevel has
    // to follow it. In the case with entries at 8 and 15, level 10 has reached the first but not
    // the second; the second decides, and the notice names level 15.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ResetProcessState();
        auto* manager = Make(c.entries);
        AtLevel(c.level);
        manager->TryUnlock(LockScreenType::DailyQuest);
        EXPECT_EQ(notice_->activeSelf(), c.notice);
        // Where no notice is due the text must stay empty too, not just hidden.
        EXPECT_EQ(text_->text, c.text);
        // Runs for every case, so it must also cope with a notice that was never shown.
        manager->TurnOffLockedImage();
        EXPECT_FALSE(notice_->activeSelf());
    }
}

TEST_F(UnlockManagerTest, BadgesSwitchEveryEntryOfATypeAndHandsShowOnlyTheLaterOfOneLevel) {
    auto* manager = Make({{LockScreenType::DailyQuest, 8},
                          {LockScreenType::DailyQuest, 15},
                          {LockScreenType::SpinWheel, 12},
                          {LockScreenType::LevelRace, 12, true, false}});
    manager->SetAlert(LockScreenType::DailyQuest, true);
    // SetAlert goes by type alone: the entry for level 15 lights up along with the one for level
    // 8.
    EXPECT_EQ(Badges(), (std::vector<bool>{true, true, false, false}));
    manager->SetAlert(LockScreenType::DailyQuest, false);
    EXPECT_EQ(Badges(), (std::vector<bool>{false, false, false, false}));

    manager->CheckHandIcon(12);
    // Entries 2 and 3 both unlock at 12, and only the later one gets its hand. Its canAlert is
    // false, which therefore does not hold back hands.
    EXPECT_EQ(Hands(), (std::vector<bool>{false, false, false, true}));
    // Any lockable screen's lock check takes every hand away.
    manager->TryUnlock(LockScreenType::SpinWheel);
    EXPECT_EQ(Hands(), (std::vector<bool>{false, false, false, false}));

    // Entries reached by level 12 show their badge exactly when they may alert.
    manager->CheckAlertIcon(12);
    // Entry by entry at level 12: 8 is reached, 15 is not, 12 is reached, and the last is reached
    // but may not alert.
    EXPECT_EQ(Badges(), (std::vector<bool>{true, false, true, false}));
}

TEST_F(UnlockManagerTest, AnEntryWithoutItsHandOrBadgeIsSkippedAndReported) {
    auto* manager = Make({{LockScreenType::Shop, 8}});
    manager->lockedScreens[0].handIcon = nullptr;
    manager->lockedScreens[0].alertIcon = nullptr;
    // Called by hand once the references are gone, so that its check of the list sees the entry as
    // it now stands.
    manager->Awake();
    EXPECT_TRUE(LogHas("lockedScreens[0] (Shop) has no alertIcon"));
    // These two calls reach for the missing hand and badge; they must pass over them and carry on.
    manager->CheckHandIcon(8);
    manager->SetAlert(LockScreenType::Shop, true);
    manager->TryUnlock(LockScreenType::ChallengeMode);  // no entry: nothing to show
    EXPECT_FALSE(notice_->activeSelf());
    EXPECT_TRUE(LogHas("no lockedScreens entry for ChallengeMode"));
}

TEST_F(UnlockManagerTest, LockedImageSwitchesItsObjectsByLevel) {
    struct Case {
        const char* what;
        // False makes obj a lock that goes away at unlockLevel; true leaves obj showing and uses
        // the second object as a hand for that one level.
        bool turnOn;
        int level;
        bool objAfter;     // obj, shown in the scene
        bool secondAfter;  // objSpecificLevel after its wait
    };
    // All cases use unlockLevel 5. obj starts active and is switched off only when turnOn is false
    // and the level is 5 or more. The second object ends up shown when turnOn equals "the level is
    // exactly 5": at level 9 with turnOn false both are false, so it shows; at level 6 with turnOn
    // true they differ, so it stays hidden.
    const Case cases[] = {
        {"lock below its level stays", false, 4, true, true},
        {"lock at its level goes", false, 5, false, false},
        {"lock above its level goes", false, 9, false, true},
        {"reveal below its level waits", true, 4, true, false},
        {"reveal on its level shows the hand", true, 5, true, true},
        {"reveal above its level hides the hand", true, 6, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ResetProcessState();
        AtLevel(c.level);
        auto* holder = engine::World::Create("holder");
        auto* obj = engine::World::Create("lockIcon", holder->transform());
        auto* hand = engine::World::Create("hand", holder->transform());
        auto* image = holder->AddComponent<lotbreak::LockedImage>();
        // The fields are set before the first frame, in which the component already acts on them.
        image->obj = obj;
        image->objSpecificLevel = hand;
        image->unlockLevel = 5;
        image->turnOn = c.turnOn;
        Frames(1);
        EXPECT_EQ(obj->activeSelf(), c.objAfter);
        // The hand was created active, so the component itself must have hidden it in the first
        // frame.
        EXPECT_FALSE(hand->activeSelf()) << "hidden until the wait is over";
        // Taken from the component's own constant, so the test follows a change of the delay; 0.05
        // s adds three frames of margin.
        Run(lotbreak::LockedImage::kSpecificLevelDelay + 0.05);
        EXPECT_EQ(hand->activeSelf(), c.secondAfter);
    }
}

// The menu scene's own lock list, lock symbols, hands and notice.
class MenuUnlockTest : public GameSceneTest {
  protected:
    // A process reset keeps the store, so it is emptied separately. The level goes in afterwards,
    // as DeleteAll would remove it.
    void Fresh(int levelIndex) {
        engine::ResetProcessState();
        Store().DeleteAll();
        Store().SetInt("currentLevelIndex", levelIndex);
        Store().SetString("LastLoginDate", "2026-01-01");  // today's daily reward already offered
    }
    // Its own switch, whatever panel hides the main one.
    static bool Shown(const std::string& name) {
        auto* g = Find(name);
        return g && g->activeSelf();
    }
    // A tap at a point of the 1080 x 1920 canvas, through the UI's hit test.
    static void TapAt(float x, float y) {
        // Queued input is handled by the next frame. Click presses a button directly, whatever
        // lies over it, so only this way shows what the notice covers.
        engine::Input::QueueTap({x, y});
        Frames(1);
    }
};

TEST_F(MenuUnlockTest, LockSymbolsFollowTheLevelSeenWhenTheMenuOpens) {
    Fresh(3);  // level 4 being played
    Open("MainMenu");
    // At level 4 the spin wheel has just been reached: its lock is gone and its hand points at it.
    // The race unlocks at 5 and still has its lock.
    EXPECT_TRUE(Shown("lockIcon_LevelRace"));
    EXPECT_FALSE(Shown("lockIcon_SpinWheel"));
    EXPECT_TRUE(Shown("handIcon_SpinWheel"));

    // Level 4 won: the opening steps still see L = 4, the map then advances to 5.
    Open("Game");
    // Has to be set before the menu opens, as it makes the map play the win and move the index
    // from 3 to 4.
    lotbreak::LevelButtonsManager::playCompletedAnimation = true;
    Open("MainMenu");
    Run(1.1);
    // Index 4 is level 5. The locks were settled before this step and the hands after it, so for
    // this one visit the race shows both its lock and its hand.
    EXPECT_EQ(UserData::currentLevelIndex, 4);
    EXPECT_TRUE(Shown("lockIcon_LevelRace")) << "the symbol reflects the level just won";
    EXPECT_TRUE(Shown("handIcon_LevelRace")) << "the hand points at the level about to be played";
    EXPECT_FALSE(Shown("handIcon_SpinWheel"));
    ASSERT_TRUE(Click("OnClickChallengeModeButton"));
    EXPECT_FALSE(Shown("handIcon_LevelRace")) << "any lockable button takes the hands away";

    // The next visit agrees with the level number (once the race panel that opens at 5 is left).
    Open("Game");
    Open("MainMenu");
    // This visit starts at level 5, so the race's lock is gone from the outset, while quests, due
    // at 10, keep theirs.
    ASSERT_TRUE(Click("BackToMainMenu"));
    EXPECT_FALSE(Shown("lockIcon_LevelRace"));
    EXPECT_TRUE(Shown("lockIcon_DailyQuest"));
}

TEST_F(MenuUnlockTest, TheNoticeCoversALockedScreenButNotTheBackButton) {
    Fresh(5);  // level 6: quests unlock at 10
    Open("MainMenu");
    ASSERT_TRUE(Click("OnClickDailyQuestButton"));
    ASSERT_TRUE(Active("lockedImage"));
    EXPECT_EQ(TextOf("lockedText"), "Daily Quests will Unlock \r\nat Level 10");
    // The tap is counted even though the screen is locked.
    EXPECT_EQ(Events("On_Click_Daily_Quest_Button"), 1);

    // The settings button under the notice takes no tap; the back button beside it does.
    TapAt(980, 1685);
    EXPECT_FALSE(Active("settings"));
    // One tap on the back button must close the notice and lead to the main menu, without the
    // quest screen showing up.
    TapAt(100, 1685);
    EXPECT_FALSE(Active("lockedImage"));
    EXPECT_FALSE(Active("dailyQuestScreen"));
    EXPECT_TRUE(Active("mainMenu"));

    // An unlocked feature opens without the notice.
    ASSERT_TRUE(Click("OnClickSpinWheelButton"));
    EXPECT_FALSE(Active("lockedImage"));
}

TEST_F(MenuUnlockTest, EveryLockableButtonHasItsEntryHandBadgeAndLock) {
    Fresh(0);
    Open("MainMenu");
    auto* manager = UnlockManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    const auto& names = lotbreak::LockScreenTypeNames();
    // The position of a name is cast to the enum value, so the list of names must be in the enum's
    // order.
    for (size_t t = 0; t < names.size(); ++t) {
        SCOPED_TRACE(names[t]);
        const LockedScreen* entry = nullptr;
        // Keeps the last match, the same entry TryUnlock would go by if a type had several.
        for (const LockedScreen& s : manager->lockedScreens)
            if (s.lockScreen == static_cast<LockScreenType>(t)) entry = &s;
        // ASSERT rather than EXPECT, because the lines below dereference the entry and its badge.
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->alertIcon);
        EXPECT_EQ(entry->alertIcon->name, "alertIcon_" + names[t]);
        const bool shop = names[t] == "Shop";
        // The shop has an entry and a badge but neither a hand nor a lock symbol; every other type
        // needs all four.
        EXPECT_EQ(static_cast<bool>(entry->handIcon), !shop);
        EXPECT_EQ(Find("lockIcon_" + names[t]) != nullptr, !shop);
        if (!shop) {
            // The level is stored both in the symbol and in the manager's entry. If they differed,
            // the symbol could vanish while the notice still appeared, or the other way round.
            EXPECT_EQ(Get<lotbreak::LockedImage>("lockIcon_" + names[t])->unlockLevel, entry->unlockLevel);
        }
    }
}

}  // namespace
