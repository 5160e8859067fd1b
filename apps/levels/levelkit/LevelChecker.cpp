/*
 * Finds faults in a level template through geometry and simulated drives, and returns them as
 * readable sentences tied to an object name. Names and routes are tested first, and a fault there
 * ends the run before a board model is built. The later rules share one fault list and mostly
 * compare three things: the boxes of parked cars, the rays of a car's free-way check, and the path
 * the drive simulator gives for the same car. Walkers are handled either as the whole region their
 * walk sweeps, when timing doesn't matter, or frame by frame, when a moment to tap is searched.
 * The solver's order and rounds decide which cars have already left when a drive is tested.
 */
#include "LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <set>

#include "FreeWayCheck.h"
#include "LevelSolver.h"
#include "PedestrianWalk.h"

namespace lotbreak {

namespace {

// Three significant digits keep the fault texts short: 12.345 prints as 12.3 and 0.05 as 0.05,
// while 1234 turns into 1.23e+03.
std::string Fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", v);
    return buf;
}

std::string Point(glm::dvec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.3g, %.3g)", p.x, p.y);
    return buf;
}

const std::string& CarName(const LevelTemplate& level, int i) {
    return level.vehicles[i].name;
}

std::string NameList(const LevelTemplate& level, const std::vector<int>& cars) {
    std::string out;
    for (int c : cars) out += (out.empty() ? "" : ", ") + CarName(level, c);
    return out;
}

// The walk of every walker over a span long enough for the tap window and a drive after it.
std::vector<PedestrianWalk> Walks(const LevelTemplate& level, const CheckSettings& s) {
    std::vector<PedestrianWalk> out;
    // CheckDrives asks for a walker's place at frame t + k, where t is the tap frame inside the
    // window and k the frame of the drive, so the walk has to cover the two spans added together.
    const int frames = static_cast<int>(s.tapWindow / s.drive.frameTime) + s.drive.maxFrames + 1;
    for (const auto& p : level.pedestrians)
        out.emplace_back(p, level.position, frames, s.drive.frameTime, s.pedestrianSpeed, s.pedestrianStay);
    return out;
}

// Every place a walker's box covers over its walk.
std::vector<Footprint> WalkRegion(const BoardModel& board, const PedestrianWalk& walk) {
    // A walker goes back and forth over the same places: each 0.05 step of ground is kept once.
    std::vector<Footprint> out;
    std::set<std::pair<long, long>> seen;
    // The key is the position rounded to the 0.05 grid: x = 1.01 and x = 1.02 both give 20 and
    // only the first is kept, while 1.03 gives 21. A dropped place therefore lies less than 0.05
    // per axis from one that was kept.
    for (const auto& p : walk.Positions())
        if (seen.insert({std::lround(p.x / 0.05), std::lround(p.y / 0.05)}).second)
            out.push_back(board.PedestrianBox(p));
    return out;
}

// An empty region gives infinity, so a comparison with a margin then finds nothing too close.
double MinGap(const Footprint& box, const std::vector<Footprint>& region) {
    double best = std::numeric_limits<double>::infinity();
    for (const auto& r : region) best = std::min(best, box.Gap(r));
    return best;
}

// Distances along a leg at which each parked car's box begins.
std::vector<std::pair<double, int>> CarsAlong(const RayLeg& leg, const std::vector<Obstacle>& objects) {
    std::vector<std::pair<double, int>> out;
    // A leg without a direction has no ray to follow and counts as meeting no cars.
    if (leg.dir == glm::dvec2{0.0}) return out;
    for (const auto& o : objects)
        if (o.kind == ObstacleKind::Vehicle)
            if (auto t = o.box.RayEntry(leg.origin, leg.dir)) out.push_back({*t, o.index});
    // Pairs sort by distance first, so front() is the nearest car and back() the farthest.
    // CheckHiddenCars relies on this order.
    std::sort(out.begin(), out.end());
    return out;
}

// Distance from `p` to the polyline from the car's place through its route points.
double RouteDistance(const LevelTemplate& level, const VehicleTemplate& v, glm::dvec2 p) {
    // Route points and car positions are relative to the level, while box centers are in board
    // coordinates. The offset brings the route into the same plane, with the level's z as the
    // second axis.
    const glm::dvec2 offset{level.position.x, level.position.z};
    glm::dvec2 from = glm::dvec2{v.position.x, v.position.z} + offset;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& w : v.waypoints) {
        const glm::dvec2 to = glm::dvec2{w.x, w.z} + offset;
        const glm::dvec2 d = to - from;
        const double len2 = glm::dot(d, d);
        // t is the place of the nearest point on the segment, held to its ends. From (0, 0) to (4,
        // 0) with p = (5, 3), 20 / 16 is clamped to 1, so the distance is measured to (4, 0) and
        // comes to about 3.16. A segment of no length uses its start instead of dividing by zero.
        const double t = len2 > 1e-12 ? std::clamp(glm::dot(p - from, d) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, glm::length(p - (from + d * t)));
        from = to;
    }
    return best;
}

std::vector<glm::dvec2> Corners(const Footprint& b) {
    std::vector<glm::dvec2> out;
    for (double sx : {-1.0, 1.0})
        for (double sz : {-1.0, 1.0})
            out.push_back(b.center + b.Right() * (sx * b.half.x) + b.Forward() * (sz * b.half.y));
    return out;
}

}  // namespace

// The order matters in two places: names and routes come before anything that builds a board, and
// CheckLaterCrashes follows CheckCrashes because it reads the faults gathered so far. An empty
// result means that no rule found a fault.
std::vector<LevelFault> LevelChecker::Check(const LevelTemplate& level, LevelRole role) const {
    std::vector<LevelFault> out;
    CheckNames(level, out);
    CheckRoutes(level, out);
    // A name used twice also ends the check here, so the board faults of such a level show up only
    // after its names are put right.
    if (!out.empty()) return out;  // the board rules below need sound routes
    BoardModel board(level, settings_.sizes);
    CheckPlacement(board, out);
    CheckFrame(board, out);
    CheckHazards(level, role, out);
    CheckHiddenCars(board, out);
    CheckDrives(level, out);
    CheckCrashes(board, out);
    CheckLaterCrashes(level, out);
    CheckPushes(board, out);
    CheckTutorial(level, out);
    return out;
}

void LevelChecker::CheckNames(const LevelTemplate& level, std::vector<LevelFault>& out) const {
    std::set<std::string> seen;
    // Cars, signals, walkers and named objects share one set, so a car and a signal may not have
    // the same name either. A name used three times gives two faults.
    auto add = [&](const std::string& name) {
        if (!seen.insert(name).second) out.push_back({name, "the name is used twice"});
    };
    for (const auto& v : level.vehicles) add(v.name);
    for (const auto& s : level.trafficSignals) add(s.name);
    for (const auto& p : level.pedestrians) add(p.name);
    for (const auto& o : level.objects)
        if (o.is_object() && o.contains("name") && o["name"].is_string()) add(o["name"].get<std::string>());
}

void LevelChecker::CheckRoutes(const LevelTemplate& level, std::vector<LevelFault>& out) const {
    for (const auto& v : level.vehicles) {
        // The number of points needed depends on the route type. A route that is too short gets
        // this one fault and skips the point tests, which also keeps waypoints.back() below from
        // being reached with fewer points than the type needs.
        const int need = ExaminedPointCount(v.directionType);
        const int have = static_cast<int>(v.waypoints.size());
        if (have < need) {
            out.push_back({v.name, std::string("a ") + RouteTypeName(v.directionType) +
                                       " route needs at least " + std::to_string(need) +
                                       " route points, it has " + std::to_string(have)});
            continue;
        }
        // Starting from the car's own position means a first route point lying on the car is
        // reported as coinciding too.
        glm::dvec3 prev = v.position;
        for (int i = 0; i < have; ++i) {
            const auto& p = v.waypoints[i];
            if (std::abs(p.y - v.position.y) > 0.01)
                out.push_back({v.name, "route point " + std::to_string(i) + " lies at height " + Fmt(p.y) +
                                           ", the car at " + Fmt(v.position.y) +
                                           " (it would never be reached)"});
            // Only the ground plane counts: two points that differ in height alone still coincide.
            if (glm::length(glm::dvec2{p.x - prev.x, p.z - prev.z}) < 1e-6)
                out.push_back(
                    {v.name, "route point " + std::to_string(i) + " coincides with the point before it"});
            prev = p;
        }
        const glm::dvec2 lastPt{v.waypoints.back().x + level.position.x,
                                v.waypoints.back().z + level.position.z};
        // Being beyond the bound on one axis is enough to be off the screen. With the default half
        // size of 7.5 by 13.4, a last point at (8, 0) passes and one at (7, 13) is a fault.
        if (std::abs(lastPt.x) <= settings_.screenHalf.x && std::abs(lastPt.y) <= settings_.screenHalf.y)
            out.push_back({v.name, "its last route point " + Point(lastPt) + " lies on the screen"});
    }
}

void LevelChecker::CheckPlacement(const BoardModel& board, std::vector<LevelFault>& out) const {
    const auto& level = board.Level();
    const int n = static_cast<int>(level.vehicles.size());
    for (int i = 0; i < n; ++i) {
        const Footprint b = board.CarBox(i);
        for (double sx : {-1.0, 1.0})
            for (double sz : {-1.0, 1.0}) {
                const glm::dvec2 c = b.center + b.Right() * (sx * b.half.x) + b.Forward() * (sz * b.half.y);
                if (std::abs(c.x) > settings_.boardHalf.x + 1e-6 ||
                    std::abs(c.y) > settings_.boardHalf.y + 1e-6) {
                    out.push_back({CarName(level, i), "stands partly outside the board, corner " + Point(c)});
                    sx = sz = 2.0;  // one fault per car
                }
            }
        // Starting at i + 1 tests each pair once and never a car against itself. The fault is
        // filed under the car that comes first in the level.
        for (int j = i + 1; j < n; ++j)
            if (b.Gap(board.CarBox(j)) < settings_.minStartGap)
                out.push_back({CarName(level, i), "overlaps " + CarName(level, j) + " at the start"});
        // A gap of zero already counts, so a signal that just touches a car is reported, under the
        // signal's name.
        for (int s = 0; s < static_cast<int>(level.trafficSignals.size()); ++s)
            if (b.Gap(board.SignalBox(s)) <= 0)
                out.push_back({level.trafficSignals[s].name, "overlaps " + CarName(level, i)});
    }
    const auto walks = Walks(level, settings_);
    for (size_t p = 0; p < walks.size(); ++p) {
        // The whole swept region is used because parked cars stay put: if the walker comes too
        // close at any time of its walk, the moment doesn't matter.
        const auto region = WalkRegion(board, walks[p]);
        for (int i = 0; i < n; ++i)
            if (MinGap(board.CarBox(i), region) < settings_.pedestrianMargin)
                out.push_back({level.pedestrians[p].name, "walks into " + CarName(level, i)});
    }
}

void LevelChecker::CheckFrame(const BoardModel& board, std::vector<LevelFault>& out) const {
    const auto& level = board.Level();
    const auto& f = settings_.frameHalf;
    // Returns the first corner beyond the frame, so the fault can say where the box sticks out, or
    // nothing when all four corners are inside. The 1e-6 lets a box stand exactly on the edge
    // despite rounding.
    auto outside = [&](const Footprint& b) -> std::optional<glm::dvec2> {
        for (auto c : Corners(b))
            if (std::abs(c.x) > f.x + 1e-6 || std::abs(c.y) > f.y + 1e-6) return c;
        return std::nullopt;
    };
    auto report = [&](const std::string& name, glm::dvec2 c) {
        out.push_back({name, "reaches " + Point(c) +
                                 ", outside the framed lot (under the controls or off the screen)"});
    };
    for (int i = 0; i < static_cast<int>(level.vehicles.size()); ++i)
        if (auto c = outside(board.CarBox(i))) report(CarName(level, i), *c);
    for (int s = 0; s < static_cast<int>(level.trafficSignals.size()); ++s)
        if (auto c = outside(board.SignalBox(s))) report(level.trafficSignals[s].name, *c);
    const auto walks = Walks(level, settings_);
    for (size_t p = 0; p < walks.size(); ++p)
        for (const auto& box : WalkRegion(board, walks[p]))
            if (auto c = outside(box)) {
                report(level.pedestrians[p].name, *c);
                // One fault per walker is enough, as neighbouring places of the same walk would
                // repeat it.
                break;
            }
}

LevelChecker::HazardRoutes LevelChecker::RoutesThroughHazards(const LevelTemplate& level,
                                                              std::vector<LevelFault>* brushes) const {
    BoardModel board(level, settings_.sizes);
    // The drives below get only the signals as obstacles. Other cars can't stop them, so the
    // result describes each car's full route whatever the order in which cars leave.
    std::vector<Obstacle> signals;
    for (const auto& o : board.Obstacles())
        if (o.kind == ObstacleKind::Signal) signals.push_back(o);
    const auto walks = Walks(level, settings_);
    std::vector<std::vector<Footprint>> regions;
    for (const auto& w : walks) regions.push_back(WalkRegion(board, w));
    HazardRoutes routes;
    routes.signals.resize(level.trafficSignals.size());
    routes.walkers.resize(walks.size());
    DriveSimulator sim(settings_.drive);
    for (int c = 0; c < static_cast<int>(level.vehicles.size()); ++c) {
        const auto r = sim.Drive(board, c, signals);
        // A car touches the same signal over several frames. The set reduces these contacts to one
        // entry per signal, so a car is counted once.
        std::set<int> touched;
        for (const auto& contact : r.signalContacts) touched.insert(contact.second);
        for (int s : touched) {
            const auto& sig = level.trafficSignals[s];
            const double d = RouteDistance(level, level.vehicles[c], board.SignalBox(s).center);
            // Touching the box is not enough to count as driving through: the route itself must
            // pass within signalThroughGap of the signal's middle. A car that only brushes the
            // signal is left out of the count and is reported if the caller passed a list.
            if (d <= settings_.signalThroughGap)
                routes.signals[s].push_back(c);
            else if (brushes)
                brushes->push_back({CarName(level, c), "touches " + sig.name +
                                                           " without driving through it (its route passes " +
                                                           Fmt(d) + " from the signal's middle)"});
        }
        for (size_t p = 0; p < regions.size(); ++p) {
            bool crosses = false;
            for (const auto& box : r.path)
                crosses = crosses || MinGap(box, regions[p]) < settings_.pedestrianMargin;
            if (crosses) routes.walkers[p].push_back(c);
        }
    }
    return routes;
}

void LevelChecker::CheckHazards(const LevelTemplate& level, LevelRole role,
                                std::vector<LevelFault>& out) const {
    if (level.trafficSignals.empty() && level.pedestrians.empty()) return;
    const auto routes = RoutesThroughHazards(level, &out);
    const int n = static_cast<int>(level.vehicles.size());
    // A quarter of the cars, rounded up, but at most 3. With 12 cars and the default share of 0.4,
    // usual is 3 and showcase is ceil(4.8) = 5; with 4 cars they are 1 and 2.
    const int usual = std::min(3, static_cast<int>(std::ceil(n / 4.0)));
    const int showcase = std::max(usual, static_cast<int>(std::ceil(settings_.firstHazardShare * n)));
    auto need = [&](const std::string& name, const std::vector<int>& cars, bool first) {
        const int want = first ? showcase : usual;
        if (static_cast<int>(cars.size()) >= want) return;
        out.push_back({name, "lies on the way of " + std::to_string(cars.size()) +
                                 (cars.size() == 1 ? " car" : " cars") +
                                 (cars.empty() ? "" : " (" + NameList(level, cars) + ")") + ", needs " +
                                 std::to_string(want) + (first ? " in the level that shows it first" : "")});
    };
    for (size_t s = 0; s < routes.signals.size(); ++s)
        need(level.trafficSignals[s].name, routes.signals[s], role.firstSignals);
    for (size_t p = 0; p < routes.walkers.size(); ++p)
        need(level.pedestrians[p].name, routes.walkers[p], role.firstWalkers);
}

void LevelChecker::CheckHiddenCars(const BoardModel& board, std::vector<LevelFault>& out) const {
    const auto& level = board.Level();
    const auto walks = Walks(level, settings_);
    std::vector<std::vector<Footprint>> regions;
    for (const auto& w : walks) regions.push_back(WalkRegion(board, w));
    for (int i = 0; i < static_cast<int>(level.vehicles.size()); ++i) {
        const auto others = board.Obstacles(i);
        for (const auto& leg : FreeWayCheck::Legs(board, i)) {
            const auto cars = CarsAlong(leg, others);
            if (cars.empty()) continue;
            // The farthest car sets the limit, not the nearest, because cars in front may leave
            // first. With cars at 2 and 6 and a signal at 4, the signal leaves the first car
            // visible but hides the second, and that is a fault.
            const double farthest = cars.back().first;
            for (int s = 0; s < static_cast<int>(level.trafficSignals.size()); ++s) {
                auto t = board.SignalBox(s).RayEntry(leg.origin, leg.dir);
                if (t && *t < farthest)
                    out.push_back({CarName(level, i), level.trafficSignals[s].name + " hides " +
                                                          CarName(level, cars.back().second) +
                                                          " from its free-way check"});
            }
            for (size_t p = 0; p < regions.size(); ++p) {
                // Stays infinite when the walk never crosses the ray, and then the comparison
                // below can't report anything.
                double nearest = std::numeric_limits<double>::infinity();
                for (const auto& r : regions[p])
                    if (auto t = r.RayEntry(leg.origin, leg.dir)) nearest = std::min(nearest, *t);
                if (nearest < farthest)
                    out.push_back({CarName(level, i), level.pedestrians[p].name + " can hide " +
                                                          CarName(level, cars.back().second) +
                                                          " from its free-way check"});
            }
        }
    }
}

void LevelChecker::CheckDrives(const LevelTemplate& level, std::vector<LevelFault>& out) const {
    const auto solution = LevelSolver::Solve(level, settings_.sizes);
    BoardModel board(level, settings_.sizes);
    if (!solution.solved) {
        // Taking away the cars that did get out leaves only the stuck ones, so the blockers named
        // in the faults are those still standing at the end.
        for (int c : solution.order) board.Remove(c);
        for (int c : solution.stuck)
            out.push_back({CarName(level, c), "never gets a free way, blocked by " +
                                                  NameList(level, FreeWayCheck::Blockers(board, c))});
    }
    const int moves = static_cast<int>(level.vehicles.size()) + settings_.additionalMoves;
    if (static_cast<int>(solution.order.size()) > moves)
        out.push_back({"", "needs " + std::to_string(solution.order.size()) + " taps, has " +
                               std::to_string(moves) + " moves"});

    // The board may have lost cars above, so the replay starts again from the full level.
    board = BoardModel(level, settings_.sizes);
    DriveSimulator sim(settings_.drive);
    const auto walks = Walks(level, settings_);
    const double dt = settings_.drive.frameTime;
    for (int c : solution.order) {
        // Each car is driven against the cars still parked at its turn in the solver's order. This
        // compares the ray-based free-way check with the simulated drive: a crash, a slip through
        // a car or a near miss here means the two disagree or nearly do.
        const auto r = sim.Drive(board, c, board.Obstacles(c));
        const std::string& name = CarName(level, c);
        using O = DriveResult::Outcome;
        if (r.outcome == O::Crashed)
            out.push_back(
                {name, "its way counts as free, yet it crashes into " + CarName(level, r.crashedInto)});
        if (r.outcome == O::Stuck) out.push_back({name, "never reaches its last route point"});
        for (int s : r.slippedThrough)
            out.push_back({name, "its way counts as free, yet it drives through " + CarName(level, s)});
        if (r.closestCar >= 0 && r.closestGap < settings_.nearMissGap)
            out.push_back({name, "passes within " + Fmt(r.closestGap) + " of " +
                                     CarName(level, r.closestCar) + ", too close to be sure it misses"});
        // The car is removed even when its drive failed, so the cars after it are tested on the
        // board the solver assumed for them.
        board.Remove(c);
        // Only a drive that reached its exit has a complete path to time against signals and
        // walkers.
        if (r.outcome != O::Exited) continue;

        // A moment to tap: every signal it touches is green then, and no walker is in its way.
        std::vector<std::pair<size_t, std::vector<int>>> nearFrames;  // walker -> frames worth testing
        for (size_t p = 0; p < walks.size(); ++p) {
            const auto region = WalkRegion(board, walks[p]);
            std::vector<int> frames;
            // The extra 0.5 makes this a coarse filter. WalkRegion drops places up to about 0.07
            // from a kept one, so a filter at the bare margin could miss a frame; the exact gap is
            // measured below.
            for (int k = 0; k < static_cast<int>(r.path.size()); ++k)
                if (MinGap(r.path[k], region) < settings_.pedestrianMargin + 0.5) frames.push_back(k);
            if (!frames.empty()) nearFrames.push_back({p, frames});
        }
        if (r.signalContacts.empty() && nearFrames.empty()) continue;
        bool found = false;
        const int window = static_cast<int>(settings_.tapWindow / dt);
        // Tries a tap at each frame t of the window and stops at the first that works. The car is
        // then at path[k] on frame t + k, the same frame used for the signal's clock and the
        // walker's place.
        for (int t = 0; t < window && !found; ++t) {
            bool ok = true;
            for (const auto& [k, s] : r.signalContacts) {
                const auto& sig = level.trafficSignals[s];
                const double when = (t + k) * dt;
                // The signal must be open 0.1 s before and after the contact as well. If a frame
                // lasted 0.02 s, t = 40 and k = 10 would give 1.0 s, and the signal would have to
                // be open at 0.9, 1.0 and 1.1 s.
                ok = ok && SignalOpenAt(sig, when - 0.1) && SignalOpenAt(sig, when) &&
                     SignalOpenAt(sig, when + 0.1);
            }
            for (const auto& [p, frames] : nearFrames)
                for (int k : frames)
                    ok = ok &&
                         r.path[k].Gap(board.PedestrianBox(walks[p].At(t + k))) >= settings_.pedestrianMargin;
            found = ok;
        }
        if (!found)
            out.push_back({name, "there is no moment to tap it that passes the signals and walkers safely"});
    }
}

void LevelChecker::CheckCrashes(const BoardModel& board, std::vector<LevelFault>& out) const {
    const auto& level = board.Level();
    DriveSimulator sim(settings_.drive);
    for (int c = 0; c < static_cast<int>(level.vehicles.size()); ++c) {
        // CheckLaterCrashes passes boards that some cars have already left; those have nothing to
        // test.
        if (!board.IsParked(c)) continue;
        const auto blockers = FreeWayCheck::Blockers(board, c);
        // Cars with a free way are covered by CheckDrives. Here the opposite is tested: a car that
        // counts as blocked must really crash, and into one of the cars its check sees.
        if (blockers.empty()) continue;
        const auto r = sim.Drive(board, c, board.Obstacles(c));
        const std::string& name = CarName(level, c);
        const std::string by = "counts as blocked by " + NameList(level, blockers);
        using O = DriveResult::Outcome;
        for (int s : r.slippedThrough)
            out.push_back(
                {name, by + ", yet it would slip through " + CarName(level, s) + " without crashing"});
        // A drive that slipped through a car was reported just above, so only one that touched
        // nothing is added here.
        if (r.outcome == O::Exited && r.slippedThrough.empty())
            out.push_back({name, by + ", yet it drives out untouched"});
        if (r.outcome == O::Stuck) out.push_back({name, "never reaches its last route point"});
        if (r.outcome == O::Crashed &&
            std::find(blockers.begin(), blockers.end(), r.crashedInto) == blockers.end())
            out.push_back({name, by + ", yet it crashes into " + CarName(level, r.crashedInto) +
                                     ", which its free-way check does not see"});
    }
}

void LevelChecker::CheckLaterCrashes(const LevelTemplate& level, std::vector<LevelFault>& out) const {
    // A player may tap a blocked car at any point of the game: after each round of a win, every car
    // still blocked must crash as well.
    const auto solution = LevelSolver::Solve(level, settings_.sizes);
    BoardModel board(level, settings_.sizes);
    std::set<std::string> seen;
    for (const auto& f : out) seen.insert(f.object + "\n" + f.reason);
    // Written as r + 1 < size so that an empty list of rounds ends the loop at once; size() - 1
    // would wrap around. The board after the last round is not tested.
    for (size_t r = 0; r + 1 < solution.rounds.size(); ++r) {
        // Removals add up: the board in pass r lacks the cars of all rounds up to and including r.
        for (int c : solution.rounds[r]) board.Remove(c);
        std::vector<LevelFault> later;
        CheckCrashes(board, later);
        for (auto& f : later) {
            f.reason += " (once round " + std::to_string(r + 1) + " has left)";
            if (seen.insert(f.object + "\n" + f.reason).second) out.push_back(f);
        }
    }
}

void LevelChecker::CheckPushes(const BoardModel& board, std::vector<LevelFault>& out) const {
    const auto& level = board.Level();
    // A pushed car is tested only against walkers and signals, so without either there is nothing
    // to find.
    if (level.pedestrians.empty() && level.trafficSignals.empty()) return;
    const auto walks = Walks(level, settings_);
    std::vector<std::vector<Footprint>> regions;
    for (const auto& w : walks) regions.push_back(WalkRegion(board, w));
    DriveSimulator sim(settings_.drive);
    // Any car on a car's rays is the first it meets once the ones before have left.
    for (int c = 0; c < static_cast<int>(level.vehicles.size()); ++c) {
        // A car can lie on more than one leg of the check; the set makes sure each pair is driven
        // once.
        std::set<int> targets;
        for (const auto& leg : FreeWayCheck::Legs(board, c))
            for (const auto& [t, b] : CarsAlong(leg, board.Obstacles(c))) targets.insert(b);
        for (int b : targets) {
            // With b as the only obstacle, the crash shows how c would hit it once everything in
            // between is gone.
            const auto r = sim.Drive(board, c, board.OnlyCar(b));
            if (r.outcome != DriveResult::Outcome::Crashed) continue;
            const Footprint hit = board.CarBox(b);
            const glm::dvec2 d = hit.center - r.crashFrom;
            // With the two points practically the same there is no push direction, and dividing by
            // the length would break down.
            if (glm::length(d) < 1e-5) continue;
            const glm::dvec2 dir = d / glm::length(d);
            // Several positions can run into the same walker or signal; the set names each only
            // once per pair of cars.
            std::set<std::string> reported;
            // Slides the hit car's box along the push in steps of 0.2, from where it stands to the
            // full distance, without turning it. The default of 2.0 gives 11 positions, and the
            // 1e-9 keeps the last one if the summed steps land slightly above the limit.
            for (double s = 0; s <= settings_.pushDistance + 1e-9; s += 0.2) {
                Footprint moved = hit;
                moved.center += dir * s;
                for (size_t p = 0; p < regions.size(); ++p)
                    if (MinGap(moved, regions[p]) < settings_.pedestrianMargin)
                        reported.insert(level.pedestrians[p].name);
                for (int sig = 0; sig < static_cast<int>(level.trafficSignals.size()); ++sig)
                    if (moved.Gap(board.SignalBox(sig)) <= 0) reported.insert(level.trafficSignals[sig].name);
            }
            for (const auto& what : reported)
                out.push_back(
                    {CarName(level, c), "a crash would push " + CarName(level, b) + " into " + what});
        }
    }
}

void LevelChecker::CheckTutorial(const LevelTemplate& level, std::vector<LevelFault>& out) const {
    // Only cars and named objects count as targets here. Names of signals and walkers are not
    // gathered, so a tutorial that refers to one is reported as well.
    std::set<std::string> names;
    for (const auto& v : level.vehicles) names.insert(v.name);
    for (const auto& o : level.objects)
        if (o.is_object() && o.contains("name") && o["name"].is_string())
            names.insert(o["name"].get<std::string>());
    for (const auto& v : level.vehicles) {
        if (!v.tutorial) continue;
        const auto& t = *v.tutorial;
        // Each of the four references is optional, and one that is not set is passed over.
        for (const auto* ref : {&t.turnOn, &t.turnOff, &t.turnOnComponent, &t.turnOffComponent})
            if (*ref && !names.count(**ref))
                out.push_back({v.name, "its tutorial names " + **ref + ", which is absent"});
    }
}

}  // namespace lotbreak
