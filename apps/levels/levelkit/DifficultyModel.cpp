/*
 * Estimates how hard a level is by playing it many times with two simulated players. LevelSolver
 * first gives the greedy rounds; then Rays works out once what each car's rays meet, and the
 * trials replay the board using only those lists and a vector of parked flags. Free tells whether
 * a tap succeeds, while LooksFree tells what the look-ahead player believes. The gap between the
 * two is what produces that player's wrong taps.
 */
#include "DifficultyModel.h"

#include <algorithm>

#include "BoardModel.h"
#include "FreeWayCheck.h"
#include "LevelRandom.h"
#include "LevelSolver.h"

namespace lotbreak {

namespace {

// What each ray of a car meets, nearest first: a car index, or -1 for a signal (which ends the ray).
struct Sighting {
    double distance;
    int car;
};
using RayList = std::vector<Sighting>;

RayList Along(const RayLeg& leg, const std::vector<Obstacle>& objects) {
    RayList out;
    if (leg.dir == glm::dvec2{0.0}) return out;
    for (const auto& o : objects)
        if (auto t = o.box.RayEntry(leg.origin, leg.dir))
            out.push_back({*t, o.kind == ObstacleKind::Vehicle ? o.index : -1});
    std::sort(out.begin(), out.end(),
              [](const Sighting& a, const Sighting& b) { return a.distance < b.distance; });
    return out;
}

// The first parked car on a ray before anything else, or -1.
int FirstCar(const RayList& ray, const std::vector<bool>& parked, int self, double within = 1e18) {
    // Cars that have left are passed over, but a signal stops the search. With car 3 gone at 2.0,
    // a signal at 4.0 and car 5 at 6.0 the answer is -1, as the signal hides car 5.
    for (const auto& s : ray) {
        if (s.distance > within) return -1;
        if (s.car < 0) return -1;
        if (s.car == self || parked[s.car]) return s.car;
    }
    return -1;
}

// Every car's rays, computed once: the free-way legs, and the look past the end it leaves by.
struct Rays {
    std::vector<std::vector<RayList>> legs;
    std::vector<RayList> look;
    std::vector<double> lookFrom;  // distance along the look ray to the car's own end

    // The lists are built with all cars in place and stay valid for the whole game, because cars
    // only ever leave and FirstCar skips the ones whose flag is off.
    explicit Rays(const LevelTemplate& level) {
        BoardModel board(level);
        const int n = static_cast<int>(level.vehicles.size());
        for (int i = 0; i < n; ++i) {
            const auto others = board.Obstacles(i);
            auto withSelf = others;
            withSelf.push_back({ObstacleKind::Vehicle, i, board.CarBox(i)});
            std::vector<RayList> mine;
            const auto legList = FreeWayCheck::Legs(board, i);
            // Later legs start at route points and may cross the car's own parked box, so that box
            // is added for them. The first leg starts inside it.
            for (const auto& leg : legList) mine.push_back(Along(leg, leg.fromCar ? others : withSelf));
            legs.push_back(mine);
            // The look: along the lane the car leaves by (its first leg that leaves its own box).
            const Footprint box = board.CarBox(i);
            glm::dvec2 dir = box.Forward();
            if (IsReverse(level.vehicles[i].directionType)) dir = -dir;
            look.push_back(Along({box.center, dir, true}, others));
            // Look distances run from the car's centre, so half its length is added to the reach:
            // 1.0 + 2.5 means that a car whose box is entered within 3.5 of the centre is seen.
            lookFrom.push_back(box.half.y);
        }
    }
    bool Free(int car, const std::vector<bool>& parked) const {
        for (const auto& leg : legs[car]) {
            const int hit = FirstCar(leg, parked, car);
            if (hit >= 0) return false;
        }
        return true;
    }
    bool LooksFree(int car, const std::vector<bool>& parked, double reach) const {
        return FirstCar(look[car], parked, car, lookFrom[car] + reach) < 0;
    }
};

// The list must not be empty.
int Pick(const std::vector<int>& from, LevelRandom& rng) {
    return from[rng.Range(0, static_cast<int>(from.size()))];
}

}  // namespace

Difficulty DifficultyModel::Measure(const LevelTemplate& level) const {
    Difficulty d;
    const int n = static_cast<int>(level.vehicles.size());
    const auto solution = LevelSolver::Solve(level);
    d.rounds = static_cast<int>(solution.rounds.size());
    for (const auto& r : solution.rounds) d.singleFreeMoments += r.size() == 1;
    // An unsolved level keeps its round figures and leaves the tap figures at zero. The look-ahead
    // loop below also depends on this exit: it runs until the board is empty, so some car must be
    // free at each stage.
    if (!solution.solved || n == 0) return d;
    const Rays rays(level);
    std::vector<bool> all(n, true);
    for (int i = 0; i < n; ++i)
        if (!rays.Free(i, all) && rays.LooksFree(i, all, settings_.reach)) ++d.farBlocked;

    const int moves = n + settings_.additionalMoves;
    // At least one trial, since the averages divide by this number.
    const int trials = std::max(1, settings_.trials);
    long wrong = 0, randomWrong = 0, randomWins = 0;
    for (int t = 0; t < trials; ++t) {
        // The generator is seeded from the settings' seed and the trial number, so one trial's
        // draws do not depend on how many numbers earlier trials used.
        LevelRandom rng(LevelRandom::Mix(settings_.seed, static_cast<std::uint64_t>(t)));
        // The look-ahead player.
        std::vector<bool> parked(n, true), crashed(n, false);
        for (int left = n; left > 0;) {
            std::vector<int> looking, untried;
            for (int i = 0; i < n; ++i) {
                if (!parked[i] || crashed[i]) continue;
                untried.push_back(i);
                if (rays.LooksFree(i, parked, settings_.reach)) looking.push_back(i);
            }
            const int car = Pick(looking.empty() ? untried : looking, rng);
            if (rays.Free(car, parked)) {
                parked[car] = false;
                // A car that has left may have been what blocked the others, so earlier crashes no
                // longer rule a car out.
                std::fill(crashed.begin(), crashed.end(), false);
                --left;
            } else {
                crashed[car] = true;
                ++wrong;
            }
        }
        // The random tapper, who plays on until it has won or spent twice its moves.
        std::fill(parked.begin(), parked.end(), true);
        int taps = 0, left = n;
        // With 12 cars and 10 additional moves, moves is 22: the tapper goes on for up to 44 taps,
        // but clearing the board counts as a win only within 22. Wrong taps after the 22nd still
        // enter the average.
        while (left > 0 && taps < 2 * moves) {
            std::vector<int> cars;
            for (int i = 0; i < n; ++i)
                if (parked[i]) cars.push_back(i);
            const int car = Pick(cars, rng);
            ++taps;
            if (rays.Free(car, parked)) {
                parked[car] = false;
                --left;
            } else {
                ++randomWrong;
            }
        }
        randomWins += left == 0 && taps <= moves;
    }
    d.wrongTaps = static_cast<double>(wrong) / trials;
    d.randomWrongTaps = static_cast<double>(randomWrong) / trials;
    d.randomWins = static_cast<double>(randomWins) / trials;
    return d;
}

}  // namespace lotbreak
