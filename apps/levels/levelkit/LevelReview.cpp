/*
 * Runs the solver, the difficulty measure and the checker over one template and gathers their
 * figures, which Describe turns into text. The difficulty measure runs only on a level that can be
 * won.
 */
#include "LevelReview.h"

#include <cstdio>

#include "LevelSolver.h"

namespace lotbreak {

ReviewFigures LevelReview::Review(const LevelTemplate& level, LevelRole role) const {
    ReviewFigures f;
    f.cars = static_cast<int>(level.vehicles.size());
    f.moveAllowance = f.cars + checker_.Settings().additionalMoves;
    const Solution s = LevelSolver::Solve(level, checker_.Settings().sizes);
    // The solver calls an empty level solved, since no car is stuck in it, so the car count is
    // tested as well.
    f.solvable = s.solved && f.cars > 0;
    f.rounds = static_cast<int>(s.rounds.size());
    if (!s.stuck.empty()) f.stuckCar = level.vehicles[s.stuck.front()].name;
    if (f.solvable) f.minimumMoves = static_cast<int>(s.order.size());
    if (f.solvable) f.wrongTaps = difficulty_.Measure(level).wrongTaps;
    f.faults = checker_.Check(level, role);
    // Put in front so that it heads the list; with no object named, Describe prints just the
    // reason.
    if (f.cars == 0) f.faults.insert(f.faults.begin(), {"", "the level has no cars"});
    return f;
}

std::vector<std::string> LevelReview::Describe(const ReviewFigures& f) {
    std::vector<std::string> out;
    char buf[64];
    out.push_back("cars: " + std::to_string(f.cars));
    out.push_back(std::string("solvable: ") + (f.solvable ? "yes" : "no"));
    if (!f.stuckCar.empty()) out.push_back("never leaves: " + f.stuckCar);
    // A dash keeps the 0 of an unwinnable level from reading as a real count.
    out.push_back("minimum moves: " + (f.solvable ? std::to_string(f.minimumMoves) : std::string("-")));
    out.push_back("move allowance: " + std::to_string(f.moveAllowance));
    std::snprintf(buf, sizeof buf, "%.2f", f.wrongTaps);
    out.push_back("expected wrong taps: " + (f.solvable ? std::string(buf) : std::string("-")));
    for (const auto& fault : f.faults)
        out.push_back("fault: " + (fault.object.empty() ? "" : fault.object + ": ") + fault.reason);
    return out;
}

}  // namespace lotbreak
