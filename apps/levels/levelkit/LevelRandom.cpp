/*
 * Advances one 64-bit state per draw and scrambles it, so equal seeds and call orders give equal
 * values.
 */
#include "LevelRandom.h"

namespace lotbreak {

std::uint64_t LevelRandom::Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int LevelRandom::Range(int min, int maxExclusive) {
    // An empty range takes no draw, leaving the sequence where it was.
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint64_t>(maxExclusive - min);
    return min + static_cast<int>(Next() % span);
}

double LevelRandom::Unit() {
    // The top 53 bits fit a double exactly, so the result stays below 1.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

std::uint64_t LevelRandom::Mix(std::uint64_t a, std::uint64_t b) {
    LevelRandom r(a ^ (b * 0x9e3779b97f4a7c15ULL + 0x632be59bd9b4e019ULL));
    return r.Next();
}

}  // namespace lotbreak
