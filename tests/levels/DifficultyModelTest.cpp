#include <gtest/gtest.h>

#include "LevelFixtures.h"
#include "levelkit/DifficultyModel.h"

namespace lotbreak {
namespace {

using test::Car;
using test::Level;
using RT = RouteType;

// Four cars nose to tail in one lane: each blocker stands right in front, where anyone looks.
LevelTemplate CloseQueue() {
    std::vector<VehicleTemplate> cars;
    for (int i = 0; i < 4; ++i) {
        const double z = -4.375 + 2.5 * i;
        const char* names[] = {"Q0", "Q1", "Q2", "Q3"};
        cars.push_back(Car(names[i], 0.625, z, 0, RT::Forward, {{0.625, 8.25}, {0.625, 30}}));
    }
    return Level(cars);
}

// Three cars at the bottom whose lanes are crossed near the top by cars parked across: each looks
// free, and each crashes if tapped before its far blocker has left.
LevelTemplate FarBlockers() {
    std::vector<VehicleTemplate> cars;
    for (int i = 0; i < 3; ++i) {
        const double x = -3.125 + 2.5 * i;
        cars.push_back(Car("Low" + std::to_string(i), x, -4.375, 0, RT::Forward, {{x, 8.25}, {x, 30}}));
        cars.push_back(
            Car("Far" + std::to_string(i), x + 0.625, 4.375, 90, RT::Forward, {{6.5, 4.375}, {6.5, 30}}));
    }
    return Level(cars);
}

TEST(DifficultyModel, FarBlockersMakeTheLookAheadPlayerCrashCloseOnesDoNot) {
    const DifficultyModel model;
    const Difficulty close = model.Measure(CloseQueue()), far = model.Measure(FarBlockers());
    EXPECT_EQ(close.wrongTaps, 0.0);
    EXPECT_EQ(close.farBlocked, 0);
    EXPECT_EQ(close.rounds, 4);
    EXPECT_EQ(close.singleFreeMoments, 4);
    EXPECT_EQ(far.farBlocked, 3);
    // The cars across leave one by one, each freeing the next and the low car under it.
    EXPECT_EQ(far.rounds, 4);
    // Three of the four cars that look free at the start are blocked.
    EXPECT_GT(far.wrongTaps, 1.5);
    EXPECT_LT(far.wrongTaps, 5.0);
}

TEST(DifficultyModel, RandomTappersWinAnOpenBoardAndLoseADeepOne) {
    const DifficultyModel model;
    const Difficulty open = model.Measure(
        Level({Car("A", -2, 0, 0, RT::Forward, {{-2, 30}}), Car("B", 2, 0, 0, RT::Forward, {{2, 30}})}));
    EXPECT_EQ(open.randomWins, 1.0);
    EXPECT_EQ(open.randomWrongTaps, 0.0);
    const Difficulty queue = model.Measure(CloseQueue());
    EXPECT_GT(queue.randomWrongTaps, 2.0);
    EXPECT_LT(queue.randomWins, open.randomWins);
}

TEST(DifficultyModel, SameSeedSameFigures) {
    DifficultyModel::Settings a, b;
    b.seed = 99;
    const auto x = DifficultyModel(a).Measure(FarBlockers()), y = DifficultyModel(a).Measure(FarBlockers());
    EXPECT_EQ(x.wrongTaps, y.wrongTaps);
    EXPECT_NE(x.wrongTaps, DifficultyModel(b).Measure(FarBlockers()).wrongTaps);
}

}  // namespace
}  // namespace lotbreak
