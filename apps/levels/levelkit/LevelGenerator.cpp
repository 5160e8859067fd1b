#include "LevelGenerator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <set>

#include "DifficultyModel.h"
#include "FreeWayCheck.h"
#include "LevelRandom.h"
#include "LevelSolver.h"
#include "LotGeometry.h"

namespace lotbreak {

namespace {

constexpr double kCell = 1.25;
constexpr double kWalkwayZ = 6.8;
constexpr int kAttempts = 150;
constexpr int kHazardTries = 8;
constexpr int kMeasureTrials = 32;       // games of the player model per attempt
constexpr size_t kRemeasured = 24;       // best attempts measured again in full
constexpr int kFarCells = 2;             // cells past a car's end that the look-ahead player sees
constexpr double kCornerSignalX = 5.75;  // a signal on the road beyond the outer columns
constexpr int kMaxCars = 32;

// The lot's cells and the road around it.
struct Lot {
    int cols = 8, rows = 11;
    double x0 = -5.0, z0 = -6.875;
    double roadTop = 8.25, roadBottom = -8.25, roadLeft = -6.5, roadRight = 6.5;
};

Lot LotFor(const LevelPlan& plan) {
    Lot lot;
    if (plan.compact) {
        lot.cols = 6;
        lot.rows = 8;
        lot.x0 = -3.75;
        lot.z0 = -5.0;
    }
    if (plan.walkers > 0) {
        lot.rows = 9;  // leave room between the cars and the walkway, so no crash can push a car onto it
        lot.z0 = plan.walkwayTop ? -6.875 : -4.375;
    }
    return lot;
}

// A car's spot: two cells, a heading and whether it leaves ahead or behind.
struct Spot {
    int col = 0, row = 0;
    bool across = false;  // parked along x
    bool facesPositive = true;
    bool reverse = false;

    glm::ivec2 Cell(int i) const { return across ? glm::ivec2{col + i, row} : glm::ivec2{col, row + i}; }
    double Yaw() const { return across ? (facesPositive ? 90.0 : 270.0) : (facesPositive ? 0.0 : 180.0); }
    // +1 or -1 along the car's axis, the way it leaves.
    int MoveSign() const { return (facesPositive ? 1 : -1) * (reverse ? -1 : 1); }
    glm::dvec2 Center(const Lot& lot) const {
        return across ? glm::dvec2{lot.x0 + (col + 1) * kCell, lot.z0 + (row + 0.5) * kCell}
                      : glm::dvec2{lot.x0 + (col + 0.5) * kCell, lot.z0 + (row + 1) * kCell};
    }
    std::vector<glm::ivec2> Lane(const Lot& lot) const {
        std::vector<glm::ivec2> out;
        const int s = MoveSign();
        if (across)
            for (int c = s > 0 ? col + 2 : col - 1; c >= 0 && c < lot.cols; c += s) out.push_back({c, row});
        else
            for (int r = s > 0 ? row + 2 : row - 1; r >= 0 && r < lot.rows; r += s) out.push_back({col, r});
        return out;
    }
};

class Grid {
  public:
    explicit Grid(const Lot& lot) : lot_(lot), cells_(lot.cols * lot.rows, -1) {}
    int At(glm::ivec2 c) const { return cells_[c.y * lot_.cols + c.x]; }
    bool Inside(glm::ivec2 c) const { return c.x >= 0 && c.y >= 0 && c.x < lot_.cols && c.y < lot_.rows; }
    bool Fits(const Spot& s) const {
        for (int i = 0; i < 2; ++i)
            if (!Inside(s.Cell(i)) || At(s.Cell(i)) >= 0) return false;
        for (auto c : s.Lane(lot_))
            if (At(c) >= 0) return false;
        return true;
    }
    void Put(const Spot& s, int car) {
        for (int i = 0; i < 2; ++i) cells_[s.Cell(i).y * lot_.cols + s.Cell(i).x] = car;
    }

  private:
    const Lot& lot_;
    std::vector<int> cells_;
};

double Ramp(int n, int from, int to, double a, double b) {
    if (n <= from) return a;
    if (n >= to) return b;
    return a + (b - a) * (n - from) / static_cast<double>(to - from);
}

glm::dvec3 At(glm::dvec2 p) {
    return {p.x, 0.0, p.y};
}

// The route of a car on a spot, given its route type.
std::vector<glm::dvec3> RouteFor(const Spot& s, RouteType type, const Lot& lot) {
    return LotGeometry::Route(s.Center(lot), s.Yaw(), type);
}

struct Placed {
    Spot spot;
    RouteType type;
};

// Places up to plan.cars cars; each new spot has a clear lane and is weighted by how many earlier cars
// it blocks.
std::vector<Placed> PlaceCars(const LevelPlan& plan, const Lot& lot, LevelRandom& rng) {
    Grid grid(lot);
    std::vector<Placed> cars;
    std::vector<std::uint64_t> laneOf(lot.cols * lot.rows, 0);     // per cell: bit i = car i's lane covers it
    std::vector<std::uint64_t> farLaneOf(lot.cols * lot.rows, 0);  // ... beyond the player's look
    auto cover = [&](glm::ivec2 c) { return laneOf[c.y * lot.cols + c.x]; };
    auto coverFar = [&](glm::ivec2 c) { return farLaneOf[c.y * lot.cols + c.x]; };
    while (static_cast<int>(cars.size()) < plan.cars && cars.size() < 64) {
        std::vector<std::pair<Spot, double>> options;
        double total = 0;
        for (int row = 0; row < lot.rows; ++row)
            for (int col = 0; col < lot.cols; ++col)
                for (int k = 0; k < 8; ++k) {
                    Spot s{col, row, (k & 1) != 0, (k & 2) != 0, (k & 4) != 0};
                    if (s.across && plan.horizontalShare <= 0) continue;
                    if (s.reverse && plan.reverseShare <= 0) continue;
                    if (!grid.Fits(s)) continue;
                    const int blocks = std::popcount(cover(s.Cell(0)) | cover(s.Cell(1)));
                    const int far = std::popcount(coverFar(s.Cell(0)) | coverFar(s.Cell(1)));
                    double w = std::pow(1.0 + blocks, plan.blockBias) * (1.0 + plan.farBias * far);
                    if (!s.across && s.MoveSign() > 0) w *= 1.0 + 10.0 * plan.upShare;
                    w *= s.across ? plan.horizontalShare : 1.0 - plan.horizontalShare;
                    w *= s.reverse ? plan.reverseShare : 1.0 - plan.reverseShare;
                    if (w <= 0) continue;
                    options.push_back({s, w});
                    total += w;
                }
        if (options.empty()) break;
        double pick = rng.Unit() * total;
        Spot chosen = options.back().first;
        for (const auto& [s, w] : options) {
            if (pick < w) {
                chosen = s;
                break;
            }
            pick -= w;
        }
        RouteType type = RouteType::Forward;
        if (chosen.reverse)
            type = rng.Chance(0.5) ? RouteType::ReverseRight : RouteType::ReverseLeft;
        else if (rng.Chance(plan.turnShare))
            type = rng.Chance(plan.rightTurnShare) ? RouteType::Right : RouteType::Left;
        const auto bit = std::uint64_t{1} << cars.size();
        grid.Put(chosen, static_cast<int>(cars.size()));
        const auto lane = chosen.Lane(lot);
        for (size_t k = 0; k < lane.size(); ++k) {
            laneOf[lane[k].y * lot.cols + lane[k].x] |= bit;
            if (static_cast<int>(k) >= kFarCells) farLaneOf[lane[k].y * lot.cols + lane[k].x] |= bit;
        }
        cars.push_back({chosen, type});
    }
    return cars;
}

std::string Numbered(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

LevelTemplate BuildTemplate(int levelNumber, const std::vector<Placed>& placed, const Lot& lot) {
    LevelTemplate level;
    char name[32];
    std::snprintf(name, sizeof name, "Level_%03d", levelNumber);
    level.name = name;
    auto sorted = placed;
    std::sort(sorted.begin(), sorted.end(), [&](const Placed& a, const Placed& b) {
        const auto ca = a.spot.Center(lot), cb = b.spot.Center(lot);
        return ca.y != cb.y ? ca.y > cb.y : ca.x < cb.x;
    });
    for (size_t i = 0; i < sorted.size(); ++i) {
        VehicleTemplate v;
        v.name = Numbered("Car_", static_cast<int>(i) + 1);
        v.position = At(sorted[i].spot.Center(lot));
        v.yaw = sorted[i].spot.Yaw();
        v.directionType = sorted[i].type;
        v.waypoints = RouteFor(sorted[i].spot, sorted[i].type, lot);
        level.vehicles.push_back(v);
    }
    return level;
}

// Where a signal may stand: across the top or bottom road at a column boundary, or beyond the outer
// columns. Cars in the columns either side of a boundary pass 0.125 clear of its 0.2-wide box.
std::vector<SignalTemplate> SignalSpots(const Lot& lot) {
    std::vector<SignalTemplate> out;
    for (double z : {lot.roadTop, lot.roadBottom}) {
        std::vector<double> xs{-kCornerSignalX, kCornerSignalX};
        for (int b = 1; b < lot.cols; ++b) xs.push_back(lot.x0 + b * kCell);
        for (double x : xs) {
            SignalTemplate s;
            s.position = {x, 0.0, z};
            s.size = {0.2, 1.0, 1.4};
            out.push_back(s);
        }
    }
    return out;
}

PedestrianTemplate WalkerSpot(const LevelPlan& plan, LevelRandom& rng) {
    PedestrianTemplate p;
    const double z = plan.walkwayTop ? kWalkwayZ : -kWalkwayZ;
    const double len = std::round(30.0 + rng.Unit() * 40.0) / 10.0;  // tenths keep the file tidy
    const double a = std::round(-44.0 + rng.Unit() * (88.0 - 10.0 * len)) / 10.0;
    const bool leftFirst = rng.Chance(0.5);
    const double b = std::round(10.0 * (a + len)) / 10.0;
    p.waypoint1 = {leftFirst ? a : b, 0.0, z};
    p.waypoint2 = {leftFirst ? b : a, 0.0, z};
    p.position = p.waypoint1;
    return p;
}

// Puts each signal and walker where it lies on the way of the most cars (ties broken at random), never
// where a car would brush a signal it does not drive through.
bool AddHazards(LevelTemplate& level, const LevelPlan& plan, const Lot& lot, const LevelChecker& checker,
                LevelRandom& rng) {
    bool placedAll = true;
    auto best = [&](auto candidates, auto apply, auto routesOf) {
        double bestScore = -1;
        LevelTemplate chosen = level;
        for (auto& c : candidates) {
            LevelTemplate trial = level;
            apply(trial, c);
            std::vector<LevelFault> brushes;
            const auto routes = checker.RoutesThroughHazards(trial, &brushes);
            if (!brushes.empty()) continue;
            const double score = static_cast<double>(routesOf(routes).back().size()) + rng.Unit() * 0.5;
            if (score > bestScore) {
                bestScore = score;
                chosen = std::move(trial);
            }
        }
        if (bestScore >= 0)
            level = std::move(chosen);
        else
            placedAll = false;
    };
    for (int i = 0; i < plan.signals; ++i) {
        auto spots = SignalSpots(lot);
        for (auto& spot : spots) {
            spot.name = Numbered("Signal_", i + 1);
            if (plan.level >= 60 && rng.Chance(0.5)) spot.timeOpen = spot.timeClosed = 2.5;
        }
        best(
            spots, [](LevelTemplate& l, const SignalTemplate& s) { l.trafficSignals.push_back(s); },
            [](const LevelChecker::HazardRoutes& r) { return r.signals; });
    }
    for (int i = 0; i < plan.walkers; ++i) {
        std::vector<PedestrianTemplate> spots;
        for (int k = 0; k < 12; ++k) {
            spots.push_back(WalkerSpot(plan, rng));
            spots.back().name = Numbered("Walker_", i + 1);
        }
        best(
            spots, [](LevelTemplate& l, const PedestrianTemplate& p) { l.pedestrians.push_back(p); },
            [](const LevelChecker::HazardRoutes& r) { return r.walkers; });
    }
    return placedAll;
}

// The teaching levels, laid out by hand on the middle of the lot, one idea each.
std::vector<Placed> PinnedCars(int n) {
    using RT = RouteType;
    // Spot: column, row, across, faces +x/+z, leaves behind.
    switch (n) {
        case 1:  // forward cars: the front one first
            return {{{3, 4, false, true, false}, RT::Forward},
                    {{3, 6, false, true, false}, RT::Forward},
                    {{3, 8, false, true, false}, RT::Forward}};
        case 2:  // sideways: a car across the lot waits for the one in its way
            return {{{1, 6, true, true, false}, RT::Forward},
                    {{4, 5, false, true, false}, RT::Forward},
                    {{5, 8, true, false, false}, RT::Forward},
                    {{2, 2, false, true, false}, RT::Forward}};
        case 3:  // turns onto the road
            return {{{3, 7, false, true, false}, RT::Right},
                    {{4, 7, false, true, false}, RT::Left},
                    {{3, 4, false, true, false}, RT::Left},
                    {{4, 4, false, true, false}, RT::Right},
                    {{3, 2, true, true, false}, RT::Forward}};
        case 4:  // reverse: these back out, so what stands behind them counts
            return {{{3, 3, false, true, true}, RT::ReverseRight},
                    {{3, 1, true, false, false}, RT::Forward},
                    {{4, 5, false, true, true}, RT::ReverseLeft},
                    {{5, 7, false, false, true}, RT::ReverseRight}};
        default:
            return {};
    }
}

double BaseWrongTaps(int n) {
    if (n <= 8) return 0.0;
    if (n <= 11) return 0.5;
    if (n <= 20) return 1.0;
    if (n <= 30) return Ramp(n, 20, 30, 1.0, 3.0);
    if (n <= 60) return Ramp(n, 30, 60, 3.0, 5.0);
    if (n <= 100) return Ramp(n, 60, 100, 5.0, 7.0);
    return 6.5 + 0.5 * ((n / 10) % 3);  // 6.5, 7, 7.5 by bands of ten
}

// Tutorial pointers: a hand over each car in a winning order; tapping a car hides its hand and shows
// the next one.
void AddTutorial(LevelTemplate& level) {
    const auto solution = LevelSolver::Solve(level);
    const auto& order = solution.order;
    for (size_t k = 0; k < order.size(); ++k) {
        auto& car = level.vehicles[order[k]];
        const std::string hand = Numbered("Hand_", static_cast<int>(k) + 1);
        Json obj = {{"name", hand},
                    {"tag", "Untagged"},
                    {"active", k == 0},
                    {"transform",
                     {{"position", {car.position.x, 1.0, car.position.z}},
                      {"rotation", {90, 0, 0}},
                      {"scale", {1, 1, 1}}}},
                    {"components", Json::array()},
                    {"children", Json::array()}};
        level.objects.push_back(obj);
        TutorialPointer t;
        t.turnOff = hand;
        if (k + 1 < order.size()) {
            t.turnOn = Numbered("Hand_", static_cast<int>(k) + 2);
            t.turnOnComponent = level.vehicles[order[k + 1]].name;
        }
        car.tutorial = t;
    }
}

}  // namespace

std::string LevelGenerator::FileName(int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "level_%03d.json", n);
    return buf;
}

double LevelGenerator::TargetWrongTaps(int n) {
    const double base = BaseWrongTaps(n);
    if (n < 11) return base;
    switch ((n - 11) % 6) {
        case 0:  // boss
            return std::min(9.0, n >= 60 ? std::max(8.0, base + 1.5) : base + 2.0);
        case 1:  // the breather after a boss
            return std::max(0.5, base - 0.5);
        case 2:
            return std::max(0.5, base - 0.5);
        case 3:
            return base - 0.2 > 0.5 ? base - 0.2 : base;
        case 4:
            return base + 0.2;
        default:
            return base + 0.5;
    }
}

LevelPlan LevelGenerator::PlanFor(int n) {
    LevelPlan p;
    p.level = n;
    p.boss = n >= 11 && (n - 11) % 6 == 0;
    p.tutorial = n <= 4;
    p.pinned = static_cast<int>(PinnedCars(n).size());
    p.cars = p.pinned;
    if (!p.pinned) {
        if (n <= 100)
            p.cars = static_cast<int>(std::lround(6.0 + 24.0 * std::pow((n - 4) / 96.0, 0.85)));
        else
            p.cars = 26 + (n * 7) % 6;  // 26-31, varied; later levels grow deeper rather than wider
    }
    p.compact = n <= 14 && !p.boss;
    p.horizontalShare = Ramp(n, 5, 40, 0.3, 0.45);
    p.reverseShare = Ramp(n, 5, 60, 0.15, 0.35);
    p.turnShare = Ramp(n, 5, 40, 0.4, 0.6);
    p.blockBias = Ramp(n, 5, 100, 1.0, 3.0);
    p.farBias = n <= 20 ? 0.0 : Ramp(n, 20, 120, 0.5, 3.0);
    p.signals = n >= kFirstSignalLevel && n % 2 == 1 ? 1 : 0;
    if (n >= 50 && n % 4 == 0) p.signals = 2;
    p.walkers = n >= kFirstWalkerLevel && n % 3 == 1 ? 1 : 0;  // 25, 28, 31, ...
    if (n % 100 == 0) p.walkers = 0;  // the hundredth levels keep the whole lot for their 30-odd cars
    p.walkwayTop = n % 2 == 0 || n == kFirstWalkerLevel;
    if (n == kFirstWalkerLevel) p.signals = 0;  // the walkers' showcase shows walkers alone
    p.firstSignals = n == kFirstSignalLevel;
    p.firstWalkers = n == kFirstWalkerLevel;
    if (p.firstSignals || p.firstWalkers) {
        // The showcases: most cars leave upwards and turn right, past the hazard.
        p.upShare = 1.0;
        p.rightTurnShare = 0.9;
        p.turnShare = p.firstSignals ? 0.9 : p.turnShare;
        p.horizontalShare = 0.15;
        p.reverseShare = 0.1;
    }
    if (p.walkers > 0) p.cars = std::min(p.cars - 2, 26);
    if (p.boss) {
        p.cars += 3;
        p.blockBias += 0.7;
        p.farBias += 0.5;
    }
    p.cars = std::min(p.cars, kMaxCars);
    const int depth = n > 100 ? 1 + (n - 100) / 150 : 0;  // deeper boards late
    p.targetRounds =
        std::max(1, static_cast<int>(std::lround(1.0 + 0.2 * p.cars)) + (p.boss ? 1 : 0) + depth);
    p.targetWrongTaps = TargetWrongTaps(n);
    return p;
}

GeneratedLevel LevelGenerator::Generate(int n) const {
    const LevelPlan plan = PlanFor(n);
    const LevelRole role{plan.firstSignals, plan.firstWalkers};
    DifficultyModel::Settings measure;
    measure.trials = kMeasureTrials;
    measure.seed = LevelRandom::Mix(seed_, static_cast<std::uint64_t>(n));
    const DifficultyModel model(measure), reported;
    auto finish = [&](LevelTemplate level, int attempt) -> GeneratedLevel {
        if (plan.tutorial) AddTutorial(level);
        if (!checker_.Check(level, role).empty()) return {};
        const auto solution = LevelSolver::Solve(level);
        const int rounds = static_cast<int>(solution.rounds.size());
        const int blocked = static_cast<int>(level.vehicles.size() - solution.rounds.front().size());
        const double wrong = reported.Measure(level).wrongTaps;
        return {std::move(level), plan, rounds, blocked, attempt + 1, wrong};
    };
    if (plan.pinned) return finish(BuildTemplate(n, PinnedCars(n), Lot{}), 0);

    const Lot lot = LotFor(plan);
    struct Candidate {
        double score;
        int attempt;
        LevelTemplate level;
    };
    std::vector<Candidate> candidates;
    // Boss levels aim highest, where good boards are rarest.
    const int attempts = plan.boss ? 2 * kAttempts : kAttempts;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        LevelRandom rng(LevelRandom::Mix(seed_, static_cast<std::uint64_t>(n) * 1000 + attempt));
        const auto placed = PlaceCars(plan, lot, rng);
        if (static_cast<int>(placed.size()) < plan.cars) continue;
        LevelTemplate level = BuildTemplate(n, placed, lot);
        const auto solution = LevelSolver::Solve(level);
        if (!solution.solved) continue;
        const int rounds = static_cast<int>(solution.rounds.size());
        const double wrong = model.Measure(level).wrongTaps;
        const double score = std::abs(wrong - plan.targetWrongTaps) +
                             0.4 * std::abs(rounds - plan.targetRounds) + attempt * 1e-6;
        candidates.push_back({score, attempt, std::move(level)});
    }
    auto byScore = [](const Candidate& a, const Candidate& b) { return a.score < b.score; };
    std::sort(candidates.begin(), candidates.end(), byScore);
    // The quick measure flatters the board it picks among many; the best few are measured again as
    // the report measures them.
    const size_t best = std::min<size_t>(kRemeasured, candidates.size());
    for (size_t i = 0; i < best; ++i) {
        auto& c = candidates[i];
        const Difficulty d = reported.Measure(c.level);
        c.score = std::abs(d.wrongTaps - plan.targetWrongTaps) +
                  0.4 * std::abs(d.rounds - plan.targetRounds) + c.attempt * 1e-6;
    }
    std::sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(best), byScore);
    // Signals and walkers change no car's way; several placements are tried around the best boards.
    for (auto& c : candidates) {
        for (int variant = 0; variant < kHazardTries; ++variant) {
            LevelRandom rng(
                LevelRandom::Mix(seed_ ^ 0x5eed, static_cast<std::uint64_t>(n) * 1000 + c.attempt) + variant);
            LevelTemplate level = c.level;
            if (!AddHazards(level, plan, lot, checker_, rng)) break;
            auto done = finish(std::move(level), c.attempt);
            if (!done.level.name.empty()) return done;
            if (plan.signals == 0 && plan.walkers == 0) break;
        }
    }
    return {};
}

}  // namespace lotbreak
