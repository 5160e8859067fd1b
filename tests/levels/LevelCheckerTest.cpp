#include <gtest/gtest.h>

#include <functional>

#include "LevelFixtures.h"
#include "levelkit/LevelChecker.h"

namespace lotbreak {
namespace {

using test::Car;
using test::Level;
using RT = RouteType;

std::string Describe(const std::vector<LevelFault>& faults) {
    std::string out;
    for (const auto& f : faults) out += "  " + f.object + ": " + f.reason + "\n";
    return out;
}

bool HasFault(const std::vector<LevelFault>& faults, const std::string& object, const std::string& text) {
    for (const auto& f : faults)
        if (f.object == object && f.reason.find(text) != std::string::npos) return true;
    return false;
}

TEST(LevelChecker, AcceptsAPlayableBoard) {
    const auto faults = LevelChecker().Check(test::TwoCars());
    EXPECT_TRUE(faults.empty()) << Describe(faults);
}

struct FaultCase {
    const char* what;
    std::function<LevelTemplate()> level;
    const char* object;
    const char* text;
};

class LevelCheckerFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LevelCheckerFaults, ReportsTheCarAndTheReason) {
    const auto faults = LevelChecker().Check(GetParam().level());
    EXPECT_TRUE(HasFault(faults, GetParam().object, GetParam().text)) << GetParam().what << "; got:\n"
                                                                      << Describe(faults);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCheckerFaults,
    ::testing::Values(
        // Two cars facing each other in one lane: neither is ever free.
        FaultCase{"unsolvable core",
                  [] {
                      return Level({Car("A", 0, -2, 0, RT::Forward, {{0, 9}, {0, 30}}),
                                    Car("B", 0, 2, 180, RT::Forward, {{0, -9}, {0, -30}}),
                                    Car("C", 3, 0, 0, RT::Forward, {{3, 9}, {3, 30}})});
                  },
                  "A", "never gets a free way, blocked by B"},
        FaultCase{"route too short for its type",
                  [] {
                      return Level({Car("A", 0, 0, 0, RT::Right, {{0, 30}})});
                  },
                  "A", "a Right route needs at least 2 route points, it has 1"},
        FaultCase{"reverse route too short",
                  [] {
                      return Level({Car("A", 0, 0, 0, RT::ReverseLeft, {{0, -0.3}, {0, -9}})});
                  },
                  "A", "needs at least 3 route points"},
        FaultCase{"last point on the screen",
                  [] {
                      return Level({Car("A", 0, 0, 0, RT::Forward, {{0, 5}})});
                  },
                  "A", "its last route point (0, 5) lies on the screen"},
        FaultCase{"overlapping cars",
                  [] {
                      return Level({Car("A", 0, 0, 0, RT::Forward, {{0, 30}}),
                                    Car("B", 0.8, 1.5, 0, RT::Forward, {{0.8, 30}})});
                  },
                  "A", "overlaps B at the start"},
        // B stands just past A's corner: the first leg's ray meets it, but when A snaps onto the corner
        // its look-ahead already faces along the road, so A would drive through B's tail.
        FaultCase{"blocked car slips through",
                  [] {
                      return Level({Car("A", 0, 0, 0, RT::Right, {{0, 5}, {30, 5}}),
                                    Car("B", 0, 6.2, 0, RT::Forward, {{0, 30}})});
                  },
                  "A", "yet it would slip through B without crashing"},
        // As above, but C stands in front of A at first (a proper crash); only once C and D have left
        // does A's ray meet B past the corner.
        FaultCase{"blocked car slips through later in the game",
                  [] {
                      return Level({Car("A", 0, -3, 0, RT::Right, {{0, 2}, {30, 2}}),
                                    Car("B", 0, 3.2, 0, RT::Forward, {{0, 30}}),
                                    Car("C", 0, -0.5, 90, RT::Forward, {{30, -0.5}}),
                                    Car("D", 0, 5.5, 90, RT::Forward, {{30, 5.5}})});
                  },
                  "A", "yet it would slip through B without crashing (once round 1 has left)"},
        // B stands on the line of A's first leg beyond the corner: counted as a blocker, never met.
        FaultCase{"blocked car drives out untouched",
                  [] {
                      return Level({Car("A", 0, 0, 0, RT::Right, {{0, 5}, {30, 5}}),
                                    Car("B", 0, 7.5, 0, RT::Forward, {{0, 30}})});
                  },
                  "A", "counts as blocked by B, yet it drives out untouched"},
        // A free car that scrapes a neighbour standing half a car-width into its lane.
        FaultCase{"free car scrapes a neighbour",
                  [] {
                      return Level({Car("A", 0, 0, 0, RT::Forward, {{0, 30}}),
                                    Car("B", 1.2, 4, 90, RT::Forward, {{30, 4}})});
                  },
                  "A", "its way counts as free, yet it"},
        FaultCase{"signal hides a car from the free-way check",
                  [] {
                      LevelTemplate l = Level({Car("A", 0, -4, 0, RT::Forward, {{0, 30}}),
                                               Car("B", 0, 4, 90, RT::Forward, {{30, 4}})});
                      l.trafficSignals.push_back({"Signal_1", {0, 0, 0}, {2, 1, 0.4}, 3, 2});
                      return l;
                  },
                  "A", "Signal_1 hides B from its free-way check"},
        FaultCase{"walker walks into a parked car",
                  [] {
                      LevelTemplate l = Level({Car("A", 0, 0, 0, RT::Forward, {{0, 30}})});
                      l.pedestrians.push_back({"Walker_1", {-4, 0, 0}, {-4, 0, 0}, {4, 0, 0}});
                      return l;
                  },
                  "Walker_1", "walks into A"},
        FaultCase{"signal under the controls",
                  [] {
                      LevelTemplate l = Level({Car("A", 0, 0, 0, RT::Forward, {{0, 30}})});
                      l.trafficSignals.push_back({"Signal_1", {3, 0, 9.2}, {0.2, 1, 1.4}, 3, 2});
                      return l;
                  },
                  "Signal_1", "outside the framed lot"},
        FaultCase{"car parked off the framed lot",
                  [] {
                      return Level({Car("A", 0, 0, 0, RT::Forward, {{0, 30}}),
                                    Car("B", 0, -9.5, 90, RT::Forward, {{30, -9.5}})});
                  },
                  "B", "outside the framed lot"},
        // A's lane runs 0.625 beside the signal; a 0.4-wide box reaches 0.075 into its side.
        FaultCase{
            "car driving straight past a signal brushes it",
            [] {
                LevelTemplate l = Level({Car("A", 0.625, 0, 0, RT::Forward, {{0.625, 8.25}, {0.625, 30}})});
                l.trafficSignals.push_back({"Signal_1", {1.25, 0, 8.25}, {0.4, 1, 1.4}, 3, 2});
                return l;
            },
            "A", "touches Signal_1 without driving through it"},
        // A turns left at the road: snapped onto the road, its tail swings over the signal behind it.
        FaultCase{
            "car turning away from a signal brushes it",
            [] {
                LevelTemplate l = Level({Car("A", 0.625, 0, 0, RT::Left, {{0.625, 8.25}, {-30, 8.25}})});
                l.trafficSignals.push_back({"Signal_1", {1.25, 0, 8.25}, {0.2, 1, 1.4}, 3, 2});
                return l;
            },
            "A", "touches Signal_1 without driving through it"},
        // Eight cars, one of which drives along the road through the signal.
        FaultCase{"signal on the way of too few cars",
                  [] {
                      std::vector<VehicleTemplate> cars;
                      for (int i = 0; i < 8; ++i) {
                          const double x = -4.375 + 1.25 * i;
                          cars.push_back(
                              Car("C" + std::to_string(i), x, -2, 180, RT::Forward, {{x, -8.25}, {x, -30}}));
                      }
                      cars[7] = Car("C7", 4.375, 2, 0, RT::Right, {{4.375, 8.25}, {30, 8.25}});
                      LevelTemplate l = Level(cars);
                      l.trafficSignals.push_back({"Signal_1", {5.75, 0, 8.25}, {0.2, 1, 1.4}, 3, 2});
                      return l;
                  },
                  "Signal_1", "lies on the way of 1 car (C7), needs 2"},
        FaultCase{"walker on nobody's way",
                  [] {
                      LevelTemplate l = Level({Car("A", 0, 0, 90, RT::Forward, {{30, 0}}),
                                               Car("B", 0, -3, 90, RT::Forward, {{30, -3}})});
                      l.pedestrians.push_back({"Walker_1", {-4, 0, 6.8}, {-4, 0, 6.8}, {-1, 0, 6.8}});
                      return l;
                  },
                  "Walker_1", "lies on the way of 0 cars, needs 1"},
        FaultCase{"tutorial names an absent pointer",
                  [] {
                      LevelTemplate l = Level({Car("A", 0, 0, 0, RT::Forward, {{0, 30}})});
                      l.vehicles[0].tutorial =
                          TutorialPointer{std::string("Hand_9"), std::nullopt, std::nullopt, std::nullopt};
                      return l;
                  },
                  "A", "its tutorial names Hand_9, which is absent"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (auto& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A reverse car whose neighbour stands right behind it: it turns about on the spot (never seen by
// the physics step), then backs into the neighbour with its look-ahead on it, a proper crash.
TEST(LevelChecker, ReverseCarCrashesIntoTheCarBehind) {
    const auto level = Level({Car("A", 0, 0, 0, RT::ReverseRight, {{0, -0.3}, {0, -9}, {30, -9}}),
                              Car("B", 0, -2, 90, RT::Forward, {{9, -2}, {30, -2}})});
    const auto faults = LevelChecker().Check(level);
    EXPECT_TRUE(faults.empty()) << Describe(faults);
}

// A car that turns towards a signal drives along the road through its middle: no fault. The level
// that shows signals first wants them on about half the cars' way, more than the usual quarter.
TEST(LevelChecker, SignalsOnTheWayOfTheCarsThatTurnThroughThem) {
    auto level = Level({Car("A", 0.625, 0, 0, RT::Right, {{0.625, 8.25}, {30, 8.25}}),
                        Car("B", -0.625, 0, 0, RT::Right, {{-0.625, 8.25}, {30, 8.25}}),
                        Car("C", -1.875, -3, 180, RT::Forward, {{-1.875, -8.25}, {-1.875, -30}}),
                        Car("D", 1.875, -3, 180, RT::Forward, {{1.875, -8.25}, {1.875, -30}}),
                        Car("E", 3.125, -3, 180, RT::Forward, {{3.125, -8.25}, {3.125, -30}}),
                        Car("F", -3.125, -3, 180, RT::Forward, {{-3.125, -8.25}, {-3.125, -30}})});
    level.trafficSignals.push_back({"Signal_1", {1.25, 0, 8.25}, {0.2, 1, 1.4}, 3, 2});
    EXPECT_TRUE(LevelChecker().Check(level).empty()) << Describe(LevelChecker().Check(level));
    const auto routes = LevelChecker().RoutesThroughHazards(level);
    EXPECT_EQ(routes.signals.at(0), (std::vector<int>{0, 1}));

    LevelRole first;
    first.firstSignals = true;
    EXPECT_TRUE(HasFault(LevelChecker().Check(level, first), "Signal_1",
                         "lies on the way of 2 cars (A, B), needs 3 in the level that shows it first"))
        << Describe(LevelChecker().Check(level, first));
}

TEST(LevelChecker, FindsAMomentBetweenSignalsAndWalkers) {
    auto level = Level({Car("A", 0, 0, 0, RT::Forward, {{0, 9}, {0, 30}})});
    level.trafficSignals.push_back({"Signal_1", {0, 0, 8}, {2, 1, 0.4}, 3, 2});
    level.pedestrians.push_back({"Walker_1", {-4, 0, 6.8}, {-4, 0, 6.8}, {4, 0, 6.8}});
    EXPECT_TRUE(LevelChecker().Check(level).empty()) << Describe(LevelChecker().Check(level));

    // A signal that is red for all but an instant leaves no moment to pass it.
    level.trafficSignals[0].timeOpen = 0.05;
    level.trafficSignals[0].timeClosed = 5;
    EXPECT_TRUE(HasFault(LevelChecker().Check(level), "A", "no moment to tap it"));
}

}  // namespace
}  // namespace lotbreak
