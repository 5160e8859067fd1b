#pragma once
#include <cstdint>
#include <string>

#include "LevelChecker.h"
#include "LevelTemplate.h"

namespace lotbreak {

// What a level number asks of its layout.
struct LevelPlan {
    int level = 1;
    bool boss = false;
    int cars = 3;
    double horizontalShare = 0.0;  // cars parked across the lot
    double reverseShare = 0.0;     // cars that back out
    double turnShare = 0.0;        // forward cars that turn onto the road
    double blockBias = 1.0;        // preference for spots that block cars already placed
    double farBias = 0.0;          // extra preference for blocking from beyond a player's look
    double upShare = 0.0;          // extra preference for cars that leave upwards (towards a showcase hazard)
    double rightTurnShare = 0.5;   // turning cars that turn right
    int targetRounds = 1;          // rounds of taps a greedy player needs
    double targetWrongTaps = 0.0;  // expected crashes of the look-ahead player (DifficultyModel)
    int signals = 0;
    int walkers = 0;
    bool walkwayTop = true;
    bool tutorial = false;
    bool compact = false;       // a small board in the middle of the lot
    bool firstSignals = false;  // shows signals for the first time: on about half the cars' way
    bool firstWalkers = false;
    int pinned = 0;  // cars laid out by hand (teaching levels); 0 = generated
};

struct GeneratedLevel {
    LevelTemplate level;
    LevelPlan plan;
    int rounds = 0;
    int blockedAtStart = 0;
    int attempts = 0;
    double wrongTaps = 0.0;
};

// Seeded generator of level templates on a lot of 1.25-unit cells. A car stands on two cells and
// leaves along its own lane (ahead or behind) onto the road around the lot, then turns or drives on.
// Each car is placed where its lane is clear of the cars placed before it, so tapping the cars in the
// reverse order of placement always wins; placing cars in the lanes of earlier ones makes it hard.
class LevelGenerator {
  public:
    explicit LevelGenerator(std::uint64_t seed, CheckSettings check = {}) : seed_(seed), checker_(check) {}
    static LevelPlan PlanFor(int levelNumber);
    // The wanted expected crashes of the look-ahead player: a sawtooth over the boss cycle, rising from
    // about 1 (levels 12-20) to 3-5 (30-60) and 6-8 late, boss levels about 2 above their neighbours
    // (8-9 late).
    static double TargetWrongTaps(int levelNumber);
    static constexpr int kFirstSignalLevel = 15;
    static constexpr int kFirstWalkerLevel = 25;
    // Fails (empty name) only when no attempt met the plan.
    GeneratedLevel Generate(int levelNumber) const;
    static std::string FileName(int levelNumber);

  private:
    std::uint64_t seed_;
    LevelChecker checker_;
};

}  // namespace lotbreak
