#include "LevelGenerator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <set>

#include "FreeWayCheck.h"
#include "LevelRandom.h"
#include "LevelSolver.h"

namespace lotbreak {

namespace {

constexpr double kCell = 1.25;
constexpr double kFar = 30.0;
constexpr double kBackStep = 0.3;  // first point of a reverse route, inside the car's own box
constexpr double kWalkwayZ = 6.8;
constexpr int kAttempts = 150;
constexpr int kHazardTries = 8;

// The lot's cells and the road around it.
struct Lot {
    int cols = 8, rows = 11;
    double x0 = -5.0, z0 = -6.875;
    double roadTop = 8.25, roadBottom = -8.25, roadLeft = -6.5, roadRight = 6.5;
};

Lot LotFor(const LevelPlan& plan) {
    Lot lot;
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
    const glm::dvec2 c = s.Center(lot);
    const double yaw = DegreesToRadians(s.Yaw());
    const glm::dvec2 f = glm::round(HeadingVector(yaw));
    const glm::dvec2 right{f.y, -f.x};
    const glm::dvec2 move = f * static_cast<double>(s.reverse ? -1 : 1);
    glm::dvec2 exit = c;  // where the lane meets the road
    if (move.x > 0.5) exit.x = lot.roadRight;
    if (move.x < -0.5) exit.x = lot.roadLeft;
    if (move.y > 0.5) exit.y = lot.roadTop;
    if (move.y < -0.5) exit.y = lot.roadBottom;
    auto farAlong = [&](glm::dvec2 from, glm::dvec2 dir) {
        glm::dvec2 p = from;
        if (std::abs(dir.x) > 0.5)
            p.x = dir.x * kFar;
        else
            p.y = dir.y * kFar;
        return p;
    };
    switch (type) {
        case RouteType::Forward:
            return {At(exit), At(farAlong(exit, move))};
        case RouteType::Right:
            return {At(exit), At(farAlong(exit, right))};
        case RouteType::Left:
            return {At(exit), At(farAlong(exit, -right))};
        case RouteType::ReverseRight:
            return {At(c - f * kBackStep), At(exit), At(farAlong(exit, right))};
        case RouteType::ReverseLeft:
            return {At(c - f * kBackStep), At(exit), At(farAlong(exit, -right))};
    }
    return {};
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
    std::vector<std::uint64_t> laneOf(lot.cols * lot.rows, 0);  // per cell: bit i = car i's lane covers it
    auto cover = [&](glm::ivec2 c) { return laneOf[c.y * lot.cols + c.x]; };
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
                    double w = std::pow(1.0 + blocks, plan.blockBias);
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
            type = rng.Chance(0.5) ? RouteType::Right : RouteType::Left;
        const auto bit = std::uint64_t{1} << cars.size();
        grid.Put(chosen, static_cast<int>(cars.size()));
        for (auto c : chosen.Lane(lot)) laneOf[c.y * lot.cols + c.x] |= bit;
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

void AddSignals(LevelTemplate& level, const LevelPlan& plan, const Lot& lot, LevelRandom& rng) {
    for (int i = 0; i < plan.signals; ++i) {
        SignalTemplate s;
        s.name = Numbered("Signal_", i + 1);
        const bool top = rng.Chance(0.5);
        const int boundary = rng.Range(1, lot.cols);
        s.position = {lot.x0 + boundary * kCell, 0.0, top ? lot.roadTop : lot.roadBottom};
        s.size = {0.4, 1.0, 1.4};
        if (plan.level >= 60 && rng.Chance(0.5)) s.timeOpen = s.timeClosed = 2.5;
        level.trafficSignals.push_back(s);
    }
}

void AddWalkers(LevelTemplate& level, const LevelPlan& plan, LevelRandom& rng) {
    for (int i = 0; i < plan.walkers; ++i) {
        PedestrianTemplate p;
        p.name = Numbered("Walker_", i + 1);
        const double z = plan.walkwayTop ? kWalkwayZ : -kWalkwayZ;
        const double len = std::round(30.0 + rng.Unit() * 40.0) / 10.0;  // tenths keep the file tidy
        const double a = std::round(-44.0 + rng.Unit() * (88.0 - 10.0 * len)) / 10.0;
        const bool leftFirst = rng.Chance(0.5);
        const double b = std::round(10.0 * (a + len)) / 10.0;
        p.waypoint1 = {leftFirst ? a : b, 0.0, z};
        p.waypoint2 = {leftFirst ? b : a, 0.0, z};
        p.position = p.waypoint1;
        level.pedestrians.push_back(p);
    }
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

LevelPlan LevelGenerator::PlanFor(int n) {
    LevelPlan p;
    p.level = n;
    p.boss = n >= 11 && (n - 11) % 6 == 0;
    p.tutorial = n <= 3;
    if (n <= 3) {
        p.cars = n + 2;
    } else {
        p.cars = static_cast<int>(std::lround(5.0 + 26.0 * std::pow((n - 3) / 97.0, 0.9)));
    }
    p.horizontalShare = n <= 1 ? 0.0 : Ramp(n, 2, 40, 0.25, 0.45);
    p.reverseShare = n <= 2 ? 0.0 : Ramp(n, 3, 50, 0.2, 0.35);
    p.turnShare = n <= 1 ? 0.0 : Ramp(n, 2, 40, 0.4, 0.6);
    p.blockBias = n == 1 ? 4.0 : Ramp(n, 2, 100, 1.0, 3.0);
    p.signals = n >= 15 && n % 2 == 1 ? 1 : 0;
    if (n >= 50 && n % 4 == 0) p.signals = 2;
    p.walkers = n >= 25 && n % 3 == 1 ? 1 : 0;  // 25, 28, 31, ...
    if (n == 100) p.walkers = 0;                // the last level keeps the whole lot for its 30-odd cars
    p.walkwayTop = n % 2 == 0;
    if (p.walkers > 0) p.cars = std::min(p.cars - 2, 28);
    if (p.boss) {
        p.cars += 3;
        p.blockBias += 0.7;
    }
    p.targetRounds = std::max(1, static_cast<int>(std::lround(1.0 + 0.2 * p.cars)) + (p.boss ? 1 : 0));
    if (n == 1) p.targetRounds = 3;
    return p;
}

GeneratedLevel LevelGenerator::Generate(int n) const {
    const LevelPlan plan = PlanFor(n);
    const Lot lot = LotFor(plan);
    struct Candidate {
        double score;
        int attempt;
        LevelTemplate level;
        int rounds, blocked;
    };
    std::vector<Candidate> candidates;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        LevelRandom rng(LevelRandom::Mix(seed_, static_cast<std::uint64_t>(n) * 1000 + attempt));
        const auto placed = PlaceCars(plan, lot, rng);
        if (static_cast<int>(placed.size()) < plan.cars) continue;
        LevelTemplate level = BuildTemplate(n, placed, lot);
        const auto solution = LevelSolver::Solve(level);
        if (!solution.solved) continue;
        const int rounds = static_cast<int>(solution.rounds.size());
        const int blocked = static_cast<int>(level.vehicles.size() - solution.rounds.front().size());
        const double score = std::abs(rounds - plan.targetRounds) + (rounds < plan.targetRounds ? 1.0 : 0.0) -
                             0.5 * blocked / static_cast<double>(level.vehicles.size()) + attempt * 1e-6;
        candidates.push_back({score, attempt, std::move(level), rounds, blocked});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    // Signals and walkers change no car's way; several placements are tried around the best boards.
    for (auto& c : candidates) {
        for (int variant = 0; variant < kHazardTries; ++variant) {
            LevelRandom rng(
                LevelRandom::Mix(seed_ ^ 0x5eed, static_cast<std::uint64_t>(n) * 1000 + c.attempt) + variant);
            LevelTemplate level = c.level;
            AddSignals(level, plan, lot, rng);
            AddWalkers(level, plan, rng);
            if (plan.tutorial) AddTutorial(level);
            if (checker_.Check(level).empty())
                return {std::move(level), plan, c.rounds, c.blocked, c.attempt + 1};
            if (plan.signals == 0 && plan.walkers == 0) break;
        }
    }
    return {};
}

}  // namespace lotbreak
