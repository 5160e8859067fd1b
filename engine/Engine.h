#pragma once
#include <cstdint>

namespace engine {

// Runs frames in the fixed order of the design:
// 1 time, 2 pending scene load, 3 Start, 4 physics, 5 input, 6 Update, 7 timers, sequences and delayed
// calls, 8 LateUpdate, 9 destruction.
class Engine {
  public:
    static void Step();
    static void RunFrames(uint64_t frames);
    // Runs frames until `seconds` of game time have passed (at least one frame when seconds > 0).
    static void RunSeconds(double seconds);
};

}  // namespace engine
