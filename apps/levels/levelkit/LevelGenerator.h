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
    int targetRounds = 1;          // rounds of taps a greedy player needs
    int signals = 0;
    int walkers = 0;
    bool walkwayTop = true;
    bool tutorial = false;
};

struct GeneratedLevel {
    LevelTemplate level;
    LevelPlan plan;
    int rounds = 0;
    int blockedAtStart = 0;
    int attempts = 0;
};

// Seeded generator of level templates on a lot of 1.25-unit cells. A car stands on two cells and
// leaves along its own lane (ahead or behind) onto the road around the lot, then turns or drives on.
// Each car is placed where its lane is clear of the cars placed before it, so tapping the cars in the
// reverse order of placement always wins; placing cars in the lanes of earlier ones makes it hard.
class LevelGenerator {
  public:
    explicit LevelGenerator(std::uint64_t seed, CheckSettings check = {}) : seed_(seed), checker_(check) {}
    static LevelPlan PlanFor(int levelNumber);
    // Fails (empty name) only when no attempt met the plan.
    GeneratedLevel Generate(int levelNumber) const;
    static std::string FileName(int levelNumber);

  private:
    std::uint64_t seed_;
    LevelChecker checker_;
};

}  // namespace lotbreak
