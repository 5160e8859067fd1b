#pragma once
#include <cstdint>

namespace engine {

// Frame time. The simulation always advances in fixed frames of 1/60 s of unscaled time; game time
// per frame is that times timeScale. Game time is kept as a double.
class Time {
  public:
    static constexpr double kFixedStep = 1.0 / 60.0;
    static inline float deltaTime = 0;
    static inline double time = 0;
    static inline float unscaledDeltaTime = 0;
    static inline double unscaledTime = 0;
    static inline float timeScale = 1;
    static inline uint64_t frameCount = 0;

    // Frame step 1.
    static void Advance();
    static void Reset();
};

}  // namespace engine
