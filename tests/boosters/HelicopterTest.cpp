#include <algorithm>
#include "BoostersFixture.h"

#include "engine/Audio.h"
#include "engine/Time.h"

using lotbreak::GameManager;
using lotbreak::HelicopterManager;
using lotbreak::UserData;
using lotbreak::Vehicle;

namespace {

const std::string kOneCar = Template(ForwardCar("Car_1", 2, -3));
const std::string kTwoCars = Template(ForwardCar("Car_1", 2, -3) + "," + ForwardCar("Car_2", -3, 2));
const std::string kThreeCars =
    Template(ForwardCar("Car_1", 2, -3) + "," + ForwardCar("Car_2", -3, 2) + "," + ForwardCar("Car_3", 0, 5));

bool Idle() {
    return !HelicopterManager::canPickupVehicle && !HelicopterManager::canHelicopterMove &&
           !HelicopterManager::isVehiclePickedUp && !HelicopterManager::helicopterTarget;
}

}  // namespace

TEST_F(BoostersTest, HelicopterIsLockedBelowLevelTen) {
    struct Case {
        int level;
        bool works;
    };
    for (Case c : {Case{9, false}, Case{10, true}}) {
        SCOPED_TRACE(c.level);
        SetUp();
        UseLevel(c.level, kTwoCars);
        Play(c.level);
        auto& record = Heli()->boosterButton;
        EXPECT_EQ(record.buttonComponent->interactable, c.works);
        EXPECT_EQ(record.lockGO->activeSelf(), !c.works);
        EXPECT_EQ(record.numberGO->activeSelf(), c.works);
        EXPECT_EQ(record.iconImage->sprite, c.works ? record.unLockedIconSprite : record.lockedIconSprite);

        Click("helicopterButton");
        EXPECT_EQ(HelicopterManager::canPickupVehicle, c.works);
        EXPECT_EQ(UserData::numberOfHelicopters, c.works ? 2 : 3);
        EXPECT_EQ(Events("PU_Helicopter_WithoutAd_Lv_10"), c.works ? 1 : 0);
        EXPECT_EQ(TextOf("helicopterNumText"), c.works ? "2" : "3");
        EXPECT_EQ(Active("helicopterInfo"), c.works);
        // Armed, a tap chooses the car: it neither drives nor spends a move.
        Tap("Car_1");
        EXPECT_EQ(HelicopterManager::canHelicopterMove, c.works);
        EXPECT_EQ(Car("Car_1")->canMove, !c.works);
        TearDown();
    }
}

// The whole flight: out to the chosen car, back home with it hanging below, dropped and counted off.
// Lifting the last car completes the level at the drop, and no move is spent.
TEST_F(BoostersTest, LiftingTheLastCarCompletesTheLevelAtTheDrop) {
    UseLevel(12, kOneCar);
    Play(12);
    auto* heli = Chopper();
    ASSERT_NE(heli, nullptr);
    const engine::Vec3 home = heli->initialTransform->position();
    EXPECT_EQ(heli->transform()->position(), home);
    const int moves = Manager()->movesCount;

    Click("helicopterButton");
    Tap("Car_1");
    EXPECT_EQ(HelicopterManager::helicopterTarget.get(), Car("Car_1")->transform());
    EXPECT_EQ(Manager()->movesCount, moves);
    ASSERT_TRUE(RunUntil([] { return HelicopterManager::isVehiclePickedUp; }));
    auto* car = Car("Car_1");
    EXPECT_EQ(car->transform()->parent(), heli->transform());
    EXPECT_EQ(heli->currentPickedUpVehicle.get(), car);
    EXPECT_EQ(HelicopterManager::helicopterTarget.get(), heli->initialTransform.get());
    EXPECT_LT(glm::length(heli->transform()->position() - engine::Vec3(2, 0, -3)), heli->stoppingDistance);
    EXPECT_TRUE(heli->helicopterSource->isPlaying());
    EXPECT_EQ(Manager()->vehiclesCount, 1);  // not counted off before the drop
    EXPECT_EQ(Events("Level_Complete_Level_12"), 0);

    // It turns towards home while it carries the car there.
    Run(1);
    engine::Vec3 toHome = home - heli->transform()->position();
    toHome.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(toHome), heli->transform()->forward()), 0.9f);
    EXPECT_NEAR(heli->transform()->forward().y, 0, 1e-4) << "it climbs without tilting";

    ASSERT_TRUE(RunUntil([] { return !HelicopterManager::canHelicopterMove; }));
    EXPECT_EQ(Manager()->vehiclesCount, 0);
    EXPECT_EQ(Events("Level_Complete_Level_12"), 1);
    EXPECT_FALSE(Active("helicopterButton"));
    EXPECT_EQ(Manager()->movesCount, moves);
    EXPECT_LT(glm::length(heli->transform()->position() - home), heli->stoppingDistance);
    EXPECT_TRUE(Idle());
    Frames(1);
    EXPECT_EQ(Car("Car_1"), nullptr);
    EXPECT_FALSE(heli->helicopterSource->isPlaying());
}

// Back home after a flight that left cars on the board, the helicopter turns back to the heading it
// waits with instead of staying turned the way it came in.
TEST_F(BoostersTest, TheHelicopterSettlesLevelAtHomeAfterAFlight) {
    UseLevel(12, kTwoCars);
    Play(12);
    auto* heli = Chopper();
    const engine::Vec3 waiting = heli->initialTransform->forward();
    Click("helicopterButton");
    Tap("Car_2");
    ASSERT_TRUE(RunUntil([] { return !HelicopterManager::canHelicopterMove; }));
    EXPECT_LT(glm::dot(heli->transform()->forward(), waiting), 0.99f) << "it arrives turned";
    Run(1.5);
    EXPECT_GT(glm::dot(heli->transform()->forward(), waiting), 0.9999f);
}

// During the whole flight taps on cars do nothing; the booster's button does nothing either (a
// helicopter taken then would be lost when the flight ends).
TEST_F(BoostersTest, TapsAreIgnoredDuringTheFlight) {
    UseLevel(12, kTwoCars);
    Play(12);
    Click("helicopterButton");
    Tap("Car_1");
    const int moves = Manager()->movesCount;
    int tapsInFlight = 0;
    bool pickedUpSeen = false;
    while (HelicopterManager::canHelicopterMove && tapsInFlight < 2000) {
        pickedUpSeen |= HelicopterManager::isVehiclePickedUp;
        Tap("Car_2");
        ++tapsInFlight;
        ASSERT_FALSE(Car("Car_2")->canMove);
        ASSERT_NE(HelicopterManager::helicopterTarget.get(), Car("Car_2")->transform());
    }
    EXPECT_TRUE(pickedUpSeen);
    EXPECT_GT(tapsInFlight, 60);
    EXPECT_EQ(Manager()->movesCount, moves);
    EXPECT_EQ(Manager()->vehiclesCount, 1);
    EXPECT_EQ(UserData::numberOfHelicopters, 2);

    Tap("Car_2");
    EXPECT_TRUE(Car("Car_2")->canMove);
    EXPECT_EQ(Manager()->movesCount, moves - 1);

    // Pressing the button mid-flight takes no helicopter and leaves the booster disarmed afterwards.
    UseLevel(12, kTwoCars);
    StartLevel(12);
    Click("helicopterButton");
    Tap("Car_1");
    Click("helicopterButton");
    EXPECT_EQ(UserData::numberOfHelicopters, 1);
    ASSERT_TRUE(RunUntil([] { return !HelicopterManager::canHelicopterMove; }));
    EXPECT_TRUE(Idle());
}

// A second press while armed takes another helicopter but arms only once: one flight, then idle.
TEST_F(BoostersTest, SecondPressWhileArmedUsesAnotherHelicopter) {
    UseLevel(12, kTwoCars);
    Play(12);
    Click("helicopterButton");
    Click("helicopterButton");
    EXPECT_EQ(UserData::numberOfHelicopters, 1);
    EXPECT_EQ(StoredInt(UserData::prefs_numberOfHelicopters), 1);
    EXPECT_EQ(Events("PU_Helicopter_WithoutAd_Lv_12"), 2);
    EXPECT_TRUE(HelicopterManager::canPickupVehicle);
    Tap("Car_1");
    ASSERT_TRUE(RunUntil([] { return !HelicopterManager::canHelicopterMove; }));
    EXPECT_TRUE(Idle());
    Frames(1);
    Tap("Car_2");
    EXPECT_TRUE(Car("Car_2")->canMove);
    EXPECT_FALSE(HelicopterManager::canHelicopterMove);
}

// The last helicopter turns the button into the advertisement offer; a watched advertisement arms the
// booster without touching the stock.
TEST_F(BoostersTest, LastHelicopterTurnsTheButtonIntoTheAdOffer) {
    UseLevel(12, kThreeCars);
    Play(12, 3, 1);
    Click("helicopterButton");
    EXPECT_EQ(UserData::numberOfHelicopters, 0);
    EXPECT_TRUE(Heli()->isInRewardedState);
    EXPECT_TRUE(Heli()->boosterButton.rewardedGO->activeSelf());
    EXPECT_FALSE(Heli()->boosterButton.numberGO->activeSelf());
    Tap("Car_1");
    ASSERT_TRUE(RunUntil([] { return !HelicopterManager::canHelicopterMove; }));

    Click("helicopterButton");
    EXPECT_EQ(sdk::AdRequestLog::Count("HelicopterRewarded"), 1);
    sdk::Steering::Current().fill = false;  // the reload after this advertisement finds nothing
    EXPECT_FALSE(HelicopterManager::canPickupVehicle);
    ASSERT_TRUE(RunUntil([] { return HelicopterManager::canPickupVehicle; }, 3));
    EXPECT_EQ(Events("PU_Helicopter_Rewarded_Lv_12"), 1);
    EXPECT_EQ(UserData::numberOfHelicopters, 0);
    EXPECT_EQ(StoredInt(UserData::prefs_numberOfHelicopters), 0);

    // No advertisement to show: a message, and the booster stays as it was.
    Tap("Car_2");
    ASSERT_TRUE(RunUntil([] { return !HelicopterManager::canHelicopterMove; }));
    Click("helicopterButton");
    EXPECT_EQ(Dialogue(), "Reward not available");
    Run(2);
    EXPECT_FALSE(HelicopterManager::canPickupVehicle);
    EXPECT_EQ(Events("PU_Helicopter_Rewarded_Lv_12"), 1);
    EXPECT_EQ(UserData::numberOfHelicopters, 0);
}

// A level left while armed, flying out or carrying a car starts the next level with an idle booster.
TEST_F(BoostersTest, LeavingTheLevelMidFlightLeavesTheNextLevelIdle) {
    enum class Stage { Armed, FlyingOut, Carrying };
    for (Stage stage : {Stage::Armed, Stage::FlyingOut, Stage::Carrying}) {
        SCOPED_TRACE(static_cast<int>(stage));
        SetUp();
        UseLevel(12, kTwoCars);
        Play(12);
        Click("helicopterButton");
        if (stage != Stage::Armed) Tap("Car_1");
        if (stage == Stage::Carrying) {
            ASSERT_TRUE(RunUntil([] { return HelicopterManager::isVehiclePickedUp; }));
        }
        StartLevel(12);
        EXPECT_TRUE(Idle());
        EXPECT_NE(Car("Car_1"), nullptr);
        EXPECT_EQ(Manager()->vehiclesCount, 2);
        Tap("Car_1");
        EXPECT_TRUE(Car("Car_1")->canMove);
        EXPECT_FALSE(HelicopterManager::canHelicopterMove);
        TearDown();
    }
}

// The chosen car was already driving and leaves the board before the helicopter gets there: the
// helicopter flies home empty, the car is counted off once and taps work again.
TEST_F(BoostersTest, ChosenCarThatLeavesFirstSendsTheHelicopterHomeEmpty) {
    UseLevel(12, kTwoCars);
    Play(12);
    Tap("Car_1");
    Click("helicopterButton");
    Tap("Car_1");
    ASSERT_TRUE(HelicopterManager::canHelicopterMove);
    Run(1);
    EXPECT_EQ(Car("Car_1"), nullptr);
    EXPECT_EQ(Manager()->vehiclesCount, 1);
    ASSERT_TRUE(RunUntil([] { return !HelicopterManager::canHelicopterMove; }));
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(HelicopterManager::isVehiclePickedUp);
    EXPECT_LT(glm::length(Chopper()->transform()->position() - Chopper()->initialTransform->position()),
              0.5f);
    EXPECT_EQ(Manager()->vehiclesCount, 1);
    Tap("Car_2");
    EXPECT_TRUE(Car("Car_2")->canMove);
}

// The rotor turns about its own axis whether the helicopter flies or not.
TEST_F(BoostersTest, RotorTurnsAllTheTime) {
    UseLevel(12, kTwoCars);
    Play(12);
    auto* fan = engine::World::FindByName("fan");
    ASSERT_NE(fan, nullptr);
    const engine::Quat before = fan->transform()->localRotation();
    Frames(3);  // 3 frames at 1000 degrees a second: 50 degrees
    const engine::Quat after = fan->transform()->localRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(before) * after)), 50, 0.1);
    EXPECT_NEAR(glm::axis(glm::inverse(before) * after).y, 1, 1e-4);
}

// Choosing a car for the helicopter is not the tap that puts out its hint light: a lit car stays lit
// while it is carried home.
TEST_F(BoostersTest, LitCarStaysLitWhileCarried) {
    UseLevel(12, kTwoCars);
    Play(12);
    Click("hintButton");
    Frames(1);
    ASSERT_TRUE(Lit("Car_1"));
    Click("helicopterButton");
    Tap("Car_1");
    EXPECT_TRUE(Lit("Car_1"));
    ASSERT_TRUE(RunUntil([] { return HelicopterManager::isVehiclePickedUp; }));
    EXPECT_TRUE(Lit("Car_1"));
    Run(0.5);
    EXPECT_TRUE(Lit("Car_1"));
}

// The helicopter's sound plays through the flight while the sound switch is on, and not at all while
// it is off (like every other sound of the board).
TEST_F(BoostersTest, HelicopterSoundFollowsTheSoundSwitch) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound);
        SetUp();
        UseLevel(12, kTwoCars);
        Play(12);
        UserData::isSound = sound;
        auto* source = Chopper()->helicopterSource.get();
        Click("helicopterButton");
        Tap("Car_1");
        int framesPlaying = 0, framesFlying = 0;
        for (int frame = 0; frame < 2000 && HelicopterManager::canHelicopterMove; ++frame) {
            Frames(1);
            if (!HelicopterManager::canHelicopterMove) break;  // stopped in the frame the flight ends
            ++framesFlying;
            framesPlaying += source->isPlaying() ? 1 : 0;
        }
        EXPECT_GT(framesFlying, 60);
        EXPECT_EQ(framesPlaying, sound ? framesFlying : 0);
        EXPECT_FALSE(source->isPlaying());
        TearDown();
    }
}

// A crash the free-way check could not foresee (a green signal stands between the cars), then the
// helicopter lifts a car of that crash before its reset is due. The crashing car lifted: the car it hit
// still comes back. The hit car lifted: it stays below the helicopter when the crasher's reset comes.
// Either way the car left on the board is parked where it stood, free to drive.
TEST_F(BoostersTest, LiftingACarOfACrashStillPutsTheOtherCarBack) {
    struct Case {
        const char* lifted;
        const char* left;
        float resetDelay;  // the crasher's; the flight to Car_2 and home takes about 3 s and 2.5 s
    };
    for (Case c : {Case{"Car_1", "Car_2", 6}, Case{"Car_2", "Car_1", 4}}) {
        SCOPED_TRACE(c.lifted);
        SetUp();
        UseLevel(12,
                 Template(R"({"name": "Car_1", "position": [0, 0, -4], "yaw": 0, "directionType": "Forward",
                                  "waypoints": [[0, 0, 9], [0, 0, 30]], "initialStateSetupDelay": )" +
                              std::to_string(c.resetDelay) + "}," + ForwardCar("Car_2", 0, 1),
                          R"(, "trafficSignals": [{"name": "Signal_1", "position": [0, 0, -1.5],
                                  "size": [2, 1, 0.4], "timeOpen": 60, "timeClosed": 1}])"));
        Play(12);
        const engine::Vec3 leftStart = Car(c.left)->transform()->position();
        Tap("Car_1");
        ASSERT_FALSE(GameManager::movingVehicleWillCollide);
        ASSERT_TRUE(RunUntil([] { return Car("Car_1")->movementRestriction; }, 2));
        Run(0.3);

        Click("helicopterButton");
        Tap(c.lifted);
        ASSERT_TRUE(RunUntil([] { return HelicopterManager::isVehiclePickedUp; }, 5));
        float farthest = 0;
        while (HelicopterManager::canHelicopterMove && engine::Time::time < 30) {
            if (Vehicle* carried = Car(c.lifted))
                farthest = std::max(farthest, glm::length(carried->transform()->position() -
                                                          Chopper()->transform()->position()));
            Frames(1);
        }
        EXPECT_LT(farthest, 1.f);
        Run(c.resetDelay);  // past the crash reset's own time

        Vehicle* parked = Car(c.left);
        ASSERT_NE(parked, nullptr);
        EXPECT_EQ(Car(c.lifted), nullptr);
        EXPECT_EQ(parked->transform()->position(), leftStart);
        EXPECT_FALSE(parked->movementRestriction);
        EXPECT_EQ(parked->rb->constraints, engine::FreezeAll);
        EXPECT_FALSE(GameManager::movingVehicleWillCollide);
        const int moves = Manager()->movesCount;
        Tap(c.left);
        EXPECT_TRUE(Car(c.left)->canMove);
        EXPECT_EQ(Manager()->movesCount, moves - 1);
        EXPECT_TRUE(RunUntil([] { return Manager()->vehiclesCount == 0; }, 5));
        TearDown();
    }
}
