#include "BoostersFixture.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"

using lotbreak::HintsManager;
using lotbreak::UserData;

namespace {

const std::string kTwoFree = Template(ForwardCar("Car_1", -3, 0) + "," + ForwardCar("Car_2", 3, 0));
const std::string kThreeFree =
    Template(ForwardCar("Car_1", -3, 0) + "," + ForwardCar("Car_2", 0, 0) + "," + ForwardCar("Car_3", 3, 0));
// Two cars nose to nose: neither can leave while the other stands there.
const std::string kDeadlock = Template(ForwardCar("Car_1", 0, -2) + "," + DownCar("Car_2", 0, 2));

}  // namespace

TEST_F(BoostersTest, HintIsLockedBelowLevelTwelve) {
    struct Case {
        int level;
        bool works;
    };
    for (Case c : {Case{11, false}, Case{12, true}}) {
        SCOPED_TRACE(c.level);
        SetUp();
        UseLevel(c.level, kTwoFree);
        Play(c.level);
        auto& record = Hints()->boosterButton;
        EXPECT_EQ(record.buttonComponent->interactable, c.works);
        EXPECT_EQ(record.lockGO->activeSelf(), !c.works);
        EXPECT_EQ(record.numberGO->activeSelf(), c.works);
        EXPECT_FALSE(record.rewardedGO->activeSelf());
        EXPECT_EQ(record.backgroundImage->sprite,
                  c.works ? record.unLockedBackgroundSprite : record.lockedBackgroundSprite);
        EXPECT_EQ(record.iconImage->sprite, c.works ? record.unLockedIconSprite : record.lockedIconSprite);

        Click("hintButton");
        Frames(1);
        EXPECT_EQ(UserData::numberOfHints, c.works ? 2 : 3);
        EXPECT_EQ(Lit("Car_1"), c.works);  // the first car in update order wins
        EXPECT_FALSE(Lit("Car_2"));
        EXPECT_EQ(Active("hintInfo"), c.works);
        EXPECT_EQ(Events("PU_Hint_WithoutAd_Lv_12"), c.works ? 1 : 0);
        if (c.works) {
            EXPECT_EQ(StoredInt(UserData::prefs_numberOfHints), 2);
            EXPECT_EQ(TextOf("hintNumText"), "2");
            EXPECT_EQ(HintsManager::availableVehicle.get(), Car("Car_1"));
            EXPECT_FALSE(HintsManager::checkAvailability);
            // A tap on any car hides the panel; the lit car's own tap puts its light out.
            Tap("Car_2");
            EXPECT_FALSE(Active("hintInfo"));
            EXPECT_TRUE(Lit("Car_1"));
            Tap("Car_1");
            EXPECT_FALSE(Lit("Car_1"));
        }
        TearDown();
    }
}

// Spending the last hint turns the button into the advertisement offer; a watched advertisement pays
// for one search and leaves the stock alone, a failed one pays nothing.
TEST_F(BoostersTest, LastHintTurnsTheButtonIntoTheAdOffer) {
    UseLevel(12, kThreeFree);
    Play(12, 1);
    auto* hints = Hints();
    Click("hintButton");
    EXPECT_EQ(UserData::numberOfHints, 0);
    EXPECT_EQ(StoredInt(UserData::prefs_numberOfHints), 0);
    EXPECT_TRUE(hints->isInRewardedState);
    EXPECT_TRUE(hints->boosterButton.rewardedGO->activeSelf());
    EXPECT_FALSE(hints->boosterButton.numberGO->activeSelf());
    EXPECT_FALSE(hints->boosterButton.lockGO->activeSelf());
    EXPECT_TRUE(hints->boosterButton.buttonComponent->interactable);
    Tap("Car_1");  // the lit car leaves
    Run(1);
    ASSERT_EQ(Car("Car_1"), nullptr);

    Click("hintButton");
    ASSERT_EQ(sdk::AdRequestLog::Count("HintsRewarded"), 1);
    sdk::Steering::Current().fill = false;          // the reload after this advertisement finds nothing
    EXPECT_FALSE(HintsManager::checkAvailability);  // nothing until the advertisement has been watched
    EXPECT_FALSE(Lit("Car_2"));
    ASSERT_TRUE(RunUntil([] { return Lit("Car_2"); }, 3));
    EXPECT_EQ(Events("PU_Hint_Rewarded_Lv_12"), 1);
    EXPECT_EQ(UserData::numberOfHints, 0);
    EXPECT_EQ(StoredInt(UserData::prefs_numberOfHints), 0);
    EXPECT_TRUE(hints->isInRewardedState);

    // No advertisement to show: nothing is searched and the stock stays empty.
    Tap("Car_2");
    Run(1);
    Click("hintButton");
    EXPECT_EQ(Dialogue(), "Reward not available");
    Run(2);
    EXPECT_EQ(sdk::AdRequestLog::Count("HintsRewarded"), 2);
    EXPECT_FALSE(HintsManager::checkAvailability);
    EXPECT_FALSE(Lit("Car_3"));
    EXPECT_EQ(Events("PU_Hint_Rewarded_Lv_12"), 1);
    EXPECT_EQ(UserData::numberOfHints, 0);
}

// With no car able to leave, the search stays on and lights the first car whose way frees up.
TEST_F(BoostersTest, SearchWaitsForAFreeCar) {
    UseLevel(12, kDeadlock);
    Play(12);
    Click("hintButton");
    Run(1);
    EXPECT_TRUE(HintsManager::checkAvailability);
    EXPECT_FALSE(Lit("Car_1"));
    EXPECT_FALSE(Lit("Car_2"));
    EXPECT_EQ(UserData::numberOfHints, 2);

    // The helicopter lifts Car_2 away: from the moment it hangs below, Car_1's way is free.
    Click("helicopterButton");
    Tap("Car_2");
    ASSERT_TRUE(RunUntil([] { return lotbreak::HelicopterManager::isVehiclePickedUp; }));
    Frames(1);
    EXPECT_TRUE(Lit("Car_1"));
    EXPECT_FALSE(HintsManager::checkAvailability);
    EXPECT_EQ(HintsManager::availableVehicle.get(), Car("Car_1"));
    EXPECT_TRUE(engine::Log::Contains("Available Vehicle: Car_1"));
}

// The daily quest counters count boosters used from level 10 on (the quest start level).
TEST_F(BoostersTest, QuestCountersGrowFromLevelTen) {
    struct Case {
        int level;
        int counted;
    };
    for (Case c : {Case{9, 0}, Case{10, 1}, Case{12, 1}}) {
        SCOPED_TRACE(c.level);
        SetUp();
        UseLevel(c.level, kTwoFree);
        Play(c.level);
        // Unlocked by hand below their levels, so the counters' own gate shows.
        Hints()->UnlockHint();
        Heli()->UnlockHelicopter();
        Click("hintButton");
        Click("helicopterButton");
        EXPECT_EQ(UserData::numberOfHints, 2);
        EXPECT_EQ(UserData::numberOfHelicopters, 2);
        EXPECT_EQ(static_cast<int>(UserData::quest_numOfHintsUsed), c.counted);
        EXPECT_EQ(static_cast<int>(UserData::quest_numOfHelicoptersUsed), c.counted);
        EXPECT_EQ(StoredInt("quest_numOfHintsUsed"), c.counted ? 1 : -1);
        TearDown();
    }
}

// A level started with an empty stock: both buttons open on the advertisement offer, the offer's
// marker replacing the count (and the lock marker too, on a button still locked at that level).
TEST_F(BoostersTest, EmptyStockAtStartOpensOnTheAdOffer) {
    struct Case {
        int level;
        bool hintWorks, helicopterWorks;
    };
    for (Case c : {Case{9, false, false}, Case{10, false, true}, Case{12, true, true}}) {
        SCOPED_TRACE(c.level);
        SetUp();
        UseLevel(c.level, kTwoFree);
        Play(c.level, 0, 0);
        EXPECT_TRUE(Hints()->isInRewardedState);
        EXPECT_TRUE(lotbreak::HelicopterManager::Instance->isInRewardedState);
        const std::pair<lotbreak::BoosterButton*, bool> buttons[] = {
            {&Hints()->boosterButton, c.hintWorks}, {&Heli()->boosterButton, c.helicopterWorks}};
        for (auto [record, works] : buttons) {
            EXPECT_EQ(record->buttonComponent->interactable, works);
            EXPECT_TRUE(record->rewardedGO->activeSelf());
            EXPECT_FALSE(record->numberGO->activeSelf());
            EXPECT_FALSE(record->lockGO->activeSelf());
        }
        EXPECT_EQ(TextOf("hintNumText"), "0");
        if (c.hintWorks) {
            Click("hintButton");
            EXPECT_EQ(sdk::AdRequestLog::Count("HintsRewarded"), 1);
            EXPECT_FALSE(HintsManager::checkAvailability);
        }
        if (c.helicopterWorks) {
            Click("helicopterButton");
            EXPECT_EQ(sdk::AdRequestLog::Count("HelicopterRewarded"), 1);
            EXPECT_FALSE(lotbreak::HelicopterManager::canPickupVehicle);
        }
        EXPECT_EQ(UserData::numberOfHints, 0);
        EXPECT_EQ(UserData::numberOfHelicopters, 0);
        TearDown();
    }
}

// The hint's note stands where it hides no car: its first place over the lot's bottom edge, or
// further up when a car parks there.
TEST_F(BoostersTest, HintNoteHidesNoCar) {
    struct Case {
        const char* where;
        float z;
    };
    for (Case c : {Case{"a car at the bottom", -8}, Case{"a car at the top", 8}, Case{"a car mid-lot", 0}}) {
        SCOPED_TRACE(c.where);
        SetUp();
        UseLevel(12, Template(ForwardCar("Car_1", 0, c.z) + "," + ForwardCar("Car_2", 4, c.z)));
        Play(12);
        Click("hintButton");
        ASSERT_TRUE(Active("hintInfo"));
        engine::Rect note =
            engine::World::FindByName("hintInfo")->GetComponent<engine::RectTransform>()->CanvasRect();
        for (const char* name : {"Car_1", "Car_2"}) {
            for (float dz : {-1.0f, 0.0f, 1.0f}) {  // the car's ends and middle
                engine::Vec3 p = Car(name)->transform()->position() + engine::Vec3(0, 0, dz);
                engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(p);
                EXPECT_FALSE(note.Contains(engine::Canvas::ScreenToReference({s.x, s.y})))
                    << "the note hides " << name;
            }
        }
        TearDown();
    }
}
