/*
 * Plays small boards and checks what follows when a car meets a parked car, a driving car, a
 * signal or a walker, and when its way out is checked. A test gives a level its template with
 * UseLevel, calls StartLevel, then taps cars and steps frames until the wanted state shows; two
 * signal tests hand a contact straight to OnContactBegin instead. The crash count, the tap switch
 * and the crash limit switch are static, so the cars on a board share them.
 */
#include "BoardFixture.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/board/Pedestrian.h"
#include "game/board/TrafficSignal.h"
#include "game/board/VehicleRewind.h"

using lotbreak::GameManager;
using lotbreak::Pedestrian;
using lotbreak::TrafficSignal;
using lotbreak::UserData;
using lotbreak::Vehicle;
using lotbreak::VehicleRewind;

namespace {

// Car_1 drives up into the parked Car_2; Car_3 stands aside.
const std::string kCrashLevel =
    Template(ForwardCar("Car_1", 0, -4) + "," + ForwardCar("Car_2", 0, 1) + "," + ForwardCar("Car_3", 3, -4));

// Runs until the crash reset of `car` is over (at most `seconds`).
void RunUntilParked(Vehicle* car, double seconds) {
    engine::Ref<Vehicle> ref(car);
    auto* rewind = car->GetComponent<VehicleRewind>();
    // Seconds are counted as 60 frames, so 3 allows at most 180. Both flags are needed because a
    // crash passes from driving into rewinding. Call this after the tap: a car with neither flag
    // set runs no frames at all. The reference is tested first, so a car that goes away ends the
    // loop.
    for (int i = 0; i < seconds * 60 && ref && (ref->canMove || rewind->isRewinding); ++i)
        engine::Engine::RunFrames(1);
}

}  // namespace

TEST_F(BoardTest, CarCrashesIntoAParkedCarPushesItAndBothAreBackASecondLater) {
    UseLevel(2, kCrashLevel);
    StartLevel(2);
    Vehicle* crasher = Car("Car_1");
    Vehicle* parked = Car("Car_2");
    const engine::Vec3 crasherStart = crasher->transform()->position();
    const engine::Vec3 parkedStart = parked->transform()->position();
    Tap("Car_1");
    EXPECT_TRUE(GameManager::movingVehicleWillCollide);
    Tap("Car_3");  // ignored while a car heads for a crash
    EXPECT_FALSE(Car("Car_3")->canMove);

    // Frames run one at a time, at most 30, so that the checks below see the cars just after
    // contact, before the push has carried them far.
    for (int i = 0; i < 30 && !crasher->movementRestriction; ++i) Frames(1);
    ASSERT_TRUE(crasher->movementRestriction);
    EXPECT_TRUE(parked->movementRestriction);
    EXPECT_EQ(crasher->otherVehicle.get(), parked);
    EXPECT_EQ(crasher->otherVehicleInitialPosition, parkedStart);
    EXPECT_TRUE(crasher->smokeParticle->isPlaying());
    Run(0.5);
    EXPECT_GT(parked->transform()->position().z, parkedStart.z + 0.05f);  // pushed away
    EXPECT_EQ(GameManager::currentCollisionNum, 0);                       // not counted: the limit is off

    RunUntilParked(crasher, 3);
    // A clock reading from 0.8 to 1.4 passes. A reset that used up the 3 seconds of the wait would
    // read more and fail here.
    EXPECT_NEAR(engine::Time::time, 1.1, 0.3);
    EXPECT_EQ(crasher->transform()->position(), crasherStart);
    EXPECT_EQ(parked->transform()->position(), parkedStart);
    EXPECT_FALSE(crasher->canMove);
    EXPECT_FALSE(crasher->movementRestriction);
    EXPECT_FALSE(parked->movementRestriction);
    EXPECT_EQ(crasher->currentWaypoint, 0);
    EXPECT_TRUE(crasher->forwardSprite->activeSelf());
    EXPECT_EQ(crasher->rb->constraints, engine::FreezeAll);
    EXPECT_EQ(parked->rb->constraints, engine::FreezeAll);
    EXPECT_FALSE(GameManager::movingVehicleWillCollide);
    Tap("Car_3");  // accepted again
    EXPECT_TRUE(Car("Car_3")->canMove);
}

TEST_F(BoardTest, TwoDrivingCarsDoNotCrash) {
    // The cars start at z -3 and 3 on the same line, facing each other, so they have to pass
    // through one another to leave. The limit is on because crashes are not counted without it,
    // and a count of 0 would then prove nothing.
    Vehicle::levelFailOnCollision = true;
    UseLevel(2,
             Template(ForwardCar("Car_1", 0, -3) + R"(, {"name": "Car_2", "position": [0, 0, 3], "yaw": 180,
        "directionType": "Forward", "waypoints": [[0, 0, -9], [0, 0, -30]]})"));
    StartLevel(2);
    Tap("Car_1");
    // Car_2 stands on Car_1's line, so the first tap can raise this flag, and a raised flag makes
    // the next tap do nothing. Clearing it by hand gets both cars driving at once.
    GameManager::movingVehicleWillCollide = false;
    Tap("Car_2");
    for (int i = 0; i < 120 && Manager()->vehiclesCount > 0; ++i) {
        for (const char* name : {"Car_1", "Car_2"}) {
            if (Vehicle* car = Car(name)) {
                EXPECT_FALSE(car->movementRestriction) << name;
            }
        }
        Frames(1);
    }
    EXPECT_EQ(Manager()->vehiclesCount, 0);
    EXPECT_EQ(GameManager::currentCollisionNum, 0);
}

// Signal contacts: red costs two moves and the car drives on; green, or a car being rewound, costs nothing.
TEST_F(BoardTest, RedSignalCostsTwoMovesUnlessTheCarIsRewinding) {
    struct Case {
        const char* name;
        bool open, rewinding;
        int cost;
    };
    for (Case c : {Case{"red", false, false, 2}, Case{"green", true, false, 0},
                   Case{"red, rewinding", false, true, 0}}) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp before this body and runs TearDown after it, so
        // three cases make four calls of each. Both must bear being run twice in a row.
        SetUp();
        UseLevel(2, Template(ForwardCar("Car_1", 0, -6), R"(, "trafficSignals": [{"name": "Signal_1",
                                                              "position": [3, 0, 6]}])"));
        StartLevel(2);
        Vehicle* car = Car("Car_1");
        auto* signalObject = engine::World::FindByName("Signal_1");
        // No frame runs between this line and the contact, so the signal's own timing cannot
        // change the state. The signal stands at x 3, off the car's line at x 0, and is met only
        // through the contact made by hand.
        signalObject->GetComponent<TrafficSignal>()->isOpen = c.open;
        car->canMove = true;
        car->GetComponent<VehicleRewind>()->isRewinding = c.rewinding;
        engine::Contact contact{signalObject, nullptr, signalObject->tag, true};
        car->OnContactBegin(contact);
        EXPECT_EQ(Manager()->movesCount, 11 - c.cost);
        EXPECT_FALSE(car->movementRestriction);
        TearDown();
    }
}

TEST_F(BoardTest, DrivingThroughARedSignalCostsTwoMovesAndTheCarDrivesOn) {
    // The signal lies across the car's line. It turns red after 0.1 s and stays red for 5 s, so
    // the drive, which starts at about 0.3 s and is given 1 s, falls wholly within red.
    UseLevel(2, Template(ForwardCar("Car_1", 0, -6), R"(, "trafficSignals": [{"name": "Signal_1",
        "position": [0, 0, 0], "size": [2, 1, 0.4], "timeOpen": 0.1, "timeClosed": 5}])"));
    StartLevel(2);
    Run(0.3);
    ASSERT_FALSE(engine::World::FindByName("Signal_1")->GetComponent<TrafficSignal>()->isOpen);
    Tap("Car_1");
    Run(1);
    // 11 moves less a single penalty of 2: passing through the signal charges once, however many
    // frames the car takes to cross it.
    EXPECT_EQ(Manager()->movesCount, 9);
    EXPECT_EQ(Manager()->vehiclesCount, 0);
}

// Moves left 2: the penalty brings them to 0 and fails the level.
TEST_F(BoardTest, RedSignalPenaltyCanRunTheMovesOut) {
    UseLevel(12, Template(ForwardCar("Car_1", 0, -6), R"(, "trafficSignals": [{"name": "Signal_1",
                                                          "position": [3, 0, 6]}])"));
    StartLevel(12);
    // Turned on by hand so that the last check shows a change made by the penalty.
    Vehicle::canTakeInput = true;
    Manager()->SetNumberOfMoves(2);
    auto* signalObject = engine::World::FindByName("Signal_1");
    signalObject->GetComponent<TrafficSignal>()->isOpen = false;
    Car("Car_1")->OnContactBegin({signalObject, nullptr, signalObject->tag, true});
    EXPECT_EQ(Manager()->movesCount, 0);
    EXPECT_FALSE(Vehicle::canTakeInput);
}

TEST_F(BoardTest, TouchingAWalkerFailsTheLevelEvenWithTheCrashLimitOff) {
    ASSERT_FALSE(Vehicle::levelFailOnCollision);
    UseLevel(2, Template(ForwardCar("Car_1", 0, -6) + "," + ForwardCar("Car_2", 3, -6), R"(,
        "pedestrians": [{"name": "Walker_1", "position": [0, 0, 0], "waypoint1": [0, 0, 0],
                         "waypoint2": [0, 0, 0]}])"));
    StartLevel(2);
    Tap("Car_1");
    Run(1);
    Vehicle* car = Car("Car_1");
    // The car is still on the board because the walker stopped it. From the same start, the car in
    // the signal test above is gone after one second.
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->movementRestriction);
    EXPECT_FALSE(Vehicle::canTakeInput);
    EXPECT_FALSE(engine::World::FindByName("Walker_1")->GetComponent<Pedestrian>()->canMove);
    EXPECT_LT(car->transform()->position().z, 0);
    Tap("Car_2");
    EXPECT_FALSE(Car("Car_2")->canMove);
}

// With the limit on, the fifth crash fails levels up to 20 and the third from 21; a revive keeps the count.
TEST_F(BoardTest, CrashLimitByLevelAndAReviveKeepsTheCount) {
    struct Case {
        int level;
        int failingCrash;
    };
    for (Case c : {Case{20, 5}, Case{21, 3}}) {
        SCOPED_TRACE(c.level);
        SetUp();
        Vehicle::levelFailOnCollision = true;
        UseLevel(c.level, kCrashLevel);
        StartLevel(c.level);
        Vehicle::canTakeInput = true;
        Vehicle* crasher = Car("Car_1");
        EXPECT_EQ(crasher->maxCollisionsAllowed, c.failingCrash);
        // At level 20 crashes 1 to 4 leave taps on and the fifth turns them off; at level 21 the
        // third does. One pointer serves throughout, because a crashed car returns to its place
        // instead of leaving.
        for (int crash = 1; crash <= c.failingCrash; ++crash) {
            SCOPED_TRACE(crash);
            ASSERT_TRUE(Vehicle::canTakeInput);
            Tap("Car_1");
            RunUntilParked(crasher, 4);
            EXPECT_EQ(GameManager::currentCollisionNum, crash);
            EXPECT_EQ(Vehicle::canTakeInput, crash < c.failingCrash);
        }
        EXPECT_TRUE(
            engine::Log::Contains("GameManager.currentCollisionNum: " + std::to_string(c.failingCrash)));
        // The revive: moves to 5, taps back on, cars released; the next crash fails again.
        Manager()->SetNumberOfMoves(5);
        Vehicle::canTakeInput = true;
        for (const char* name : {"Car_1", "Car_2", "Car_3"}) Car(name)->movementRestriction = false;
        Tap("Car_1");
        RunUntilParked(crasher, 4);
        // The count goes on to 6 or 4, past the limit, so the limit must hold for counts above it
        // and not just for an exact match.
        EXPECT_EQ(GameManager::currentCollisionNum, c.failingCrash + 1);
        EXPECT_FALSE(Vehicle::canTakeInput);
        TearDown();
    }
}

// The legs' rays are unlimited: a car beyond the last examined point, on a leg's line, blocks.
TEST_F(BoardTest, FreeWayCheckByDirectionTypeWithUnlimitedLegs) {
    struct Case {
        const char* name;
        std::string car;
        std::string blocker;  // position of a parked car, or "" for none
        bool free;
    };
    const std::string forward = R"({"name": "Car_1", "position": [0, 0, -6], "directionType": "Forward",
                                    "waypoints": [[0, 0, -2], [0, 0, 30]]})";
    const std::string right = R"({"name": "Car_1", "position": [0, 0, -6], "directionType": "Right",
                                  "waypoints": [[0, 0, -2], [2, 0, -2], [30, 0, -2]]})";
    const std::string reverse = R"({"name": "Car_1", "position": [0, 0, -6], "directionType": "ReverseRight",
                                    "waypoints": [[0, 0, -2], [2, 0, -2], [2, 0, 2], [2, 0, 30]]})";
    // The blocker at x 2, z 6 appears twice. For the right turn it is on neither leg looked at,
    // since the second runs along z -2. For the reverse route it is on the third leg, which runs
    // up x 2 and goes on past z 2, so it blocks.
    const std::vector<Case> cases = {
        {"forward, nothing", forward, "", true},
        {"forward, before its point", forward, "[0, 0, -3.5]", false},
        {"forward, beyond its point", forward, "[0, 0, 6]", false},
        {"forward, off the line", forward, "[3, 0, 6]", true},
        {"right, beyond the second point", right, "[5, 0, -2]", false},
        {"right, beyond its third point (not examined)", right, "[2, 0, 6]", true},
        {"reverse, beyond the third point", reverse, "[2, 0, 6]", false},
        {"reverse, nothing", reverse, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::string cars = c.car;
        if (!c.blocker.empty())
            cars += R"(, {"name": "Blocker", "position": )" + c.blocker +
                    R"(, "yaw": 90, "directionType": "Forward", "waypoints": [[30, 0, 0]]})";
        UseLevel(2, Template(cars));
        StartLevel(2);
        Frames(1);
        EXPECT_EQ(Car("Car_1")->CheckAvailablityForMovement(), c.free);
        TearDown();
    }
}
