/*
 * Checks the solver's tap order, and the free-way rule, on boards of two or three cars. A solver
 * result lists cars by index, so Names turns the indexes back into the names of the same level
 * before they are compared. The leg cases leave the solver out and ask FreeWayCheck about one car
 * against one possible blocker.
 */
#include <gtest/gtest.h>

#include "LevelFixtures.h"
#include "levelkit/FreeWayCheck.h"
#include "levelkit/LevelSolver.h"

namespace lotbreak {
namespace {

using test::Car;
using test::Level;
using RT = RouteType;

std::vector<std::string> Names(const LevelTemplate& level, const std::vector<int>& cars) {
    std::vector<std::string> out;
    for (int c : cars) out.push_back(level.vehicles[c].name);
    return out;
}

// Car_1's ray along z = -2 meets Car_2 at x = 1.5, so Car_2 has to leave first and the two taps
// fall into two rounds.
TEST(LevelSolver, TapsTheBlockerFirst) {
    const auto level = test::TwoCars();
    const auto s = LevelSolver::Solve(level);
    ASSERT_TRUE(s.solved);
    EXPECT_EQ(Names(level, s.order), (std::vector<std::string>{"Car_2", "Car_1"}));
    EXPECT_EQ(s.rounds.size(), 2u);
}

// A at z = -2 and B at z = 2 drive at each other along x = 0, so neither can leave, while C at x =
// 3 is clear. An unsolved result still gives the taps that worked in order and the remaining cars
// in stuck.
TEST(LevelSolver, ReportsTheCarsOfADeadlock) {
    const auto level = Level({Car("A", 0, -2, 0, RT::Forward, {{0, 9}, {0, 30}}),
                              Car("B", 0, 2, 180, RT::Forward, {{0, -9}, {0, -30}}),
                              Car("C", 3, 0, 0, RT::Forward, {{3, 9}, {3, 30}})});
    const auto s = LevelSolver::Solve(level);
    EXPECT_FALSE(s.solved);
    EXPECT_EQ(Names(level, s.order), (std::vector<std::string>{"C"}));
    EXPECT_EQ(Names(level, s.stuck), (std::vector<std::string>{"A", "B"}));
}

// Which legs each route type examines, and that a ray runs on past its route point.
struct LegCase {
    const char* what;
    VehicleTemplate car;
    VehicleTemplate other;
    bool free;
};

class FreeWayLegs : public ::testing::TestWithParam<LegCase> {};

TEST_P(FreeWayLegs, DecideTheWay) {
    const auto level = Level({GetParam().car, GetParam().other});
    BoardModel board(level);
    // Index 0 is car, because the level above lists it first; other is only the obstacle.
    EXPECT_EQ(FreeWayCheck::IsFree(board, 0), GetParam().free) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeWayLegs,
    ::testing::Values(
        LegCase{"blocker beyond the only examined point", Car("A", 0, 0, 0, RT::Forward, {{0, 3}, {0, 30}}),
                Car("B", 0, 6, 90, RT::Forward, {{30, 6}}), false},
        LegCase{"forward checks only its first leg", Car("A", 0, 0, 0, RT::Forward, {{0, 3}, {30, 3}}),
                Car("B", 5, 3, 0, RT::Forward, {{5, 30}}), true},
        LegCase{"right checks its second leg", Car("A", 0, 0, 0, RT::Right, {{0, 3}, {30, 3}}),
                Car("B", 5, 3, 0, RT::Forward, {{5, 30}}), false},
        LegCase{"right leaves its third leg alone", Car("A", 0, 0, 0, RT::Right, {{0, 3}, {3, 3}, {3, 30}}),
                Car("B", 3, 6, 90, RT::Forward, {{30, 6}}), true},
        LegCase{"reverse checks its third leg",
                Car("A", 0, 0, 0, RT::ReverseLeft, {{0, -0.3}, {0, -5}, {-30, -5}}),
                Car("B", -4, -5, 0, RT::Forward, {{-4, 30}}), false},
        LegCase{"reverse ignores what is ahead",
                Car("A", 0, 0, 0, RT::ReverseLeft, {{0, -0.3}, {0, -5}, {-30, -5}}),
                Car("B", 0, 3, 90, RT::Forward, {{30, 3}}), true},
        LegCase{"a ray past the side of a car misses it", Car("A", 0, 0, 0, RT::Forward, {{0, 30}}),
                Car("B", 1.01, 4, 0, RT::Forward, {{1.01, 30}}), true}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest takes only letters, digits and underscores in a test name and needs the names
        // to differ, so no two cases may have texts that become equal here.
        for (auto& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace lotbreak
