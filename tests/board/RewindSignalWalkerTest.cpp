/*
 * Checks three behaviours that unfold over frames: a car's way back through its recorded states,
 * the phases of signals, and walkers going to and fro. In the rewind tests RecordState, called by
 * hand or while a car drives, fills stateStack, and a rewind empties it until the car is back at
 * its initial position. The signal and walker tests let a measured time pass and then read the
 * state, so each Run call builds on the time spent by those before it.
 */
#include "BoardFixture.h"
#include "engine/JsonFields.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/board/Pedestrian.h"
#include "game/board/TrafficSignal.h"
#include "game/board/VehicleRewind.h"

using lotbreak::Pedestrian;
using lotbreak::TrafficSignal;
using lotbreak::Vehicle;
using lotbreak::VehicleRewind;

namespace {

// Signal_1 gives no times and runs on the defaults, 3 s green and 2 s red. Signal_2 has 1 s and 4
// s. Both periods are 5 s, so the two turn green together but red at different moments.
const std::string kSignalLevel = Template(ForwardCar("Car_1", -3, -6), R"(,
    "trafficSignals": [{"name": "Signal_1", "position": [3, 0, 6]},
                       {"name": "Signal_2", "position": [-3, 0, 6], "timeOpen": 1, "timeClosed": 4}])");

}  // namespace

TEST_F(BoardTest, RewindOfNinetyFramesTakesThirteenFramesAndEndsOnTheStartingPlace) {
    UseLevel(2, Template(ForwardCar("Car_1", 0, 0)));
    StartLevel(2);
    Vehicle* car = Car("Car_1");
    auto* rewind = car->GetComponent<VehicleRewind>();
    ASSERT_NE(rewind, nullptr);
    const engine::Vec3 start = rewind->initialPosition;
    for (int i = 0; i < 90; ++i) {
        car->transform()->SetPosition(start + engine::Vec3(0, 0, 0.1f * i));
        rewind->RecordState();
    }
    // The car is put at a place and angle that were not recorded, so the final checks show that
    // the rewind restores the rotation as well as the position.
    car->transform()->SetPositionAndRotation({2, 0, 7}, engine::QuatFromEuler({0, 40, 0}));
    rewind->StartRewind();
    Frames(12);
    EXPECT_TRUE(rewind->isRewinding);
    // Twelve frames take 78 of the 90 states, 6.5 a frame on average, and leave 12. The thirteenth
    // frame clears those and ends the rewind, so a changed pace shows up here.
    EXPECT_EQ(rewind->stateStack.size(), 90u - 78u);
    Frames(1);
    EXPECT_FALSE(rewind->isRewinding);
    EXPECT_TRUE(rewind->stateStack.empty());
    EXPECT_EQ(car->transform()->position(), start);
    EXPECT_EQ(car->transform()->rotation(), rewind->initialRotation);
}

// The recorded frames show in a dump (and a script's print), newest last.
TEST_F(BoardTest, RecordedFramesAreListedNewestLast) {
    UseLevel(2, Template(ForwardCar("Car_1", 0, 0)));
    StartLevel(2);
    auto* rewind = Car("Car_1")->GetComponent<VehicleRewind>();
    for (float z : {1.0f, 2.0f, 3.0f}) {
        Car("Car_1")->transform()->SetPosition({0, 0, z});
        rewind->RecordState();
    }
    engine::JsonWriter writer(engine::JsonWriter::Mode::Dump);
    rewind->Fields(writer);
    const engine::Json& stack = writer.result()["stateStack"];
    ASSERT_TRUE(stack.is_array());
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(stack[2]["position"], engine::Json::array({0.0, 0.0, 3.0}));
    EXPECT_TRUE(stack[2].contains("rotation"));
}

TEST_F(BoardTest, RewindWithAnEmptyStackDoesNothing) {
    UseLevel(2, Template(ForwardCar("Car_1", 0, 0)));
    StartLevel(2);
    Vehicle* car = Car("Car_1");
    auto* rewind = car->GetComponent<VehicleRewind>();
    // The car is moved without recording anything. It must stay here: a rewind that went straight
    // to the initial position with an empty stack would fail the last check.
    car->transform()->SetPosition({1, 0, 1});
    rewind->StartRewind();
    Frames(3);
    EXPECT_FALSE(rewind->isRewinding);
    EXPECT_EQ(car->transform()->position(), engine::Vec3(1, 0, 1));
}

// R rewinds every car that recorded something (a driving car), and nothing is recorded meanwhile.
TEST_F(BoardTest, KeyRRewindsEveryCarWithRecordedFrames) {
    UseLevel(2, Template(ForwardCar("Car_1", -2, -6) + "," + ForwardCar("Car_2", 2, -6)));
    StartLevel(2);
    Tap("Car_1");
    Frames(3);
    auto* driving = Car("Car_1")->GetComponent<VehicleRewind>();
    auto* parked = Car("Car_2")->GetComponent<VehicleRewind>();
    EXPECT_TRUE(driving->canRecordState);
    size_t recorded = driving->stateStack.size();
    EXPECT_GT(recorded, 0u);
    Key("R");
    EXPECT_TRUE(driving->isRewinding);
    EXPECT_FALSE(parked->isRewinding);
    EXPECT_LT(driving->stateStack.size(), recorded);
    while (driving->isRewinding) {
        size_t before = driving->stateStack.size();
        Frames(1);
        // A frame may leave the size as it was, but growth would mean that states are being
        // recorded during the rewind.
        EXPECT_LE(driving->stateStack.size(), before);
    }
    EXPECT_EQ(Car("Car_1")->transform()->position(), driving->initialPosition);
}

// Green from 0 to 3 s, red from 3 to 5 s, green again from 5 to 8 s; the colour follows every frame.
TEST_F(BoardTest, SignalPhasesFollowItsDurations) {
    UseLevel(2, kSignalLevel);
    StartLevel(2);
    auto* signal = engine::World::FindByName("Signal_1")->GetComponent<TrafficSignal>();
    auto* quick = engine::World::FindByName("Signal_2")->GetComponent<TrafficSignal>();
    const double started = engine::Time::time;
    struct Case {
        double at;
        bool open, quickOpen;
    };
    for (Case c :
         {Case{0.1, true, true}, Case{0.9, true, true}, Case{1.1, true, false}, Case{2.9, true, false},
          Case{3.1, false, false}, Case{4.9, false, false}, Case{5.1, true, true}, Case{7.9, true, false},
          Case{8.1, false, false}, Case{10.1, true, true}}) {
        SCOPED_TRACE(c.at);
        // Runs only the time still missing since the start, for example 0.8 s from 0.1 to 0.9, so
        // rounding to whole frames does not add up over the ten cases. The moments lie 0.1 s from
        // a change, about six frames, which leaves room for a late one.
        Run(started + c.at - engine::Time::time);
        EXPECT_EQ(signal->isOpen, c.open);
        EXPECT_EQ(quick->isOpen, c.quickOpen);
        const engine::Color expected = c.open ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
        EXPECT_TRUE(signal->materialColor == expected);
        EXPECT_EQ(signal->greenLight->activeSelf(), c.open);
        EXPECT_EQ(signal->redLight->activeSelf(), !c.open);
    }
}

TEST_F(BoardTest, WalkerWalksPausesAtEachEndAndTurnsBack) {
    UseLevel(2, Template(ForwardCar("Car_1", -3, -6), R"(,
        "pedestrians": [{"name": "Walker_1", "position": [-4, 0, 7], "waypoint1": [0, 0, 7],
                         "waypoint2": [-4, 0, 7]}])"));
    StartLevel(2);
    auto* walker = engine::World::FindByName("Walker_1")->GetComponent<Pedestrian>();
    auto* t = walker->transform();
    Run(1);
    // The walker covers 2 units a second and heads for waypoint1 first. After 1 s it is halfway
    // from -4 to 0, and it arrives at 2 s.
    EXPECT_NEAR(t->position().x, -4 + 2 * 1.0, 0.05);
    EXPECT_NEAR(engine::HeadingDegrees(t->forward()), 90, 5);
    Run(1.2);  // at the first end point by 2 s
    EXPECT_NEAR(t->position().x, 0, 1e-4);
    Run(1.5);
    EXPECT_NEAR(t->position().x, 0, 1e-4);
    EXPECT_EQ(walker->targetWaypoint, walker->waypoint1);
    Run(1);  // the 2 s pause is over: walking back
    // About 4.7 s have passed. The pause ended at 4 s, so the walker has gone back for 0.7 s and
    // stands near x -1.4.
    EXPECT_EQ(walker->targetWaypoint, walker->waypoint2);
    EXPECT_LT(t->position().x, -0.5);
}

// Stopped at an end point, the walker still switches its target after 2 s and walks once released.
TEST_F(BoardTest, StoppedWalkerStillSwitchesItsTarget) {
    UseLevel(2, Template(ForwardCar("Car_1", -3, -6), R"(,
        "pedestrians": [{"name": "Walker_1", "position": [1, 0, 7], "waypoint1": [1, 0, 7],
                         "waypoint2": [4, 0, 7]}])"));
    StartLevel(2);
    auto* walker = engine::World::FindByName("Walker_1")->GetComponent<Pedestrian>();
    walker->canMove = false;
    // Just past the 2 s pause. canMove holds back the steps but not the waiting time, so the
    // target changes while the position does not.
    Run(2.1);
    EXPECT_EQ(walker->targetWaypoint, walker->waypoint2);
    EXPECT_EQ(walker->transform()->position(), engine::Vec3(1, 0, 7));
    walker->canMove = true;
    Run(0.5);
    EXPECT_NEAR(walker->transform()->position().x, 2, 0.05);
}

TEST_F(BoardTest, WalkerWithCoincidentEndsSwitchesEveryTwoSecondsInPlace) {
    UseLevel(2, Template(ForwardCar("Car_1", -3, -6), R"(,
        "pedestrians": [{"name": "Walker_1", "position": [2, 0, 7], "waypoint1": [2, 0, 7],
                         "waypoint2": [2, 0, 7]}])"));
    StartLevel(2);
    auto* walker = engine::World::FindByName("Walker_1")->GetComponent<Pedestrian>();
    const engine::Quat facing = walker->transform()->rotation();
    int switches = 0;
    // 365 frames are 6 s and five spare frames, enough for switches at about 2, 4 and 6 s even if
    // they come slightly late, and far too few for a fourth.
    for (int frame = 0; frame < 6 * 60 + 5; ++frame) {
        float before = walker->timeSinceArrival;
        Frames(1);
        // The waiting time grows from frame to frame and drops only when a switch resets it, so
        // each drop counts as one switch.
        switches += walker->timeSinceArrival < before;
    }
    EXPECT_EQ(switches, 3);
    EXPECT_EQ(walker->transform()->position(), engine::Vec3(2, 0, 7));
    EXPECT_EQ(walker->transform()->rotation(), facing);
}
