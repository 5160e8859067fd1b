/*
 * Draws every number from one process-wide 64-bit state, so results depend on the seed and on the
 * order of all draws, whichever overload makes them.
 */
#include "engine/Random.h"

#include "engine/ProcessState.h"

namespace engine {
namespace {
constexpr uint64_t kDefaultSeed = 20261223;
uint64_t currentSeed = kDefaultSeed;
uint64_t state = kDefaultSeed;
}  // namespace

void Random::Seed(uint64_t seed) {
    currentSeed = seed;
    state = seed;
}
// Gives the seed last set, not the advancing state.
uint64_t Random::seed() {
    return currentSeed;
}

uint64_t Random::Next() {
    // splitmix64: small, fast and the same on every platform.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened before subtracting, since INT_MIN to INT_MAX would overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection keeps the draw uniform.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // The limit is a multiple of span: for span 10 it ends in 610, and the top draws ending 610 to
    // 615 are repeated.
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::Range(float min, float max) {
    // Dividing 53 random bits by their largest value makes 1.0 reachable.
    double unit = static_cast<double>(Next() >> 11) / static_cast<double>((1ull << 53) - 1);
    return static_cast<float>(min + (max - min) * unit);
}

void Random::Reset() {
    Seed(kDefaultSeed);
}

static StaticReset randomReset("Random", &Random::Reset);

}  // namespace engine
