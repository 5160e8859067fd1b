#pragma once
#include <cstdint>

namespace engine {

// Seeded pseudo-random numbers (the same seed gives the same run).
class Random {
  public:
    static void Seed(uint64_t seed);
    static uint64_t seed();
    // min <= n < maxExclusive (min when the range is empty).
    static int Range(int min, int maxExclusive);
    // min <= x <= max.
    static float Range(float min, float max);
    static float value() { return Range(0.0f, 1.0f); }
    static uint64_t Next();
    static void Reset();
};

}  // namespace engine
