#pragma once
#include <cstdint>

namespace lotbreak {

// The generator's own seeded sequence (SplitMix64): the committed levels depend on it, so it must
// not change with any library's choice of algorithm.
class LevelRandom {
  public:
    explicit LevelRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    int Range(int min, int maxExclusive);  // min when the range is empty
    double Unit();                         // [0, 1)
    bool Chance(double p) { return Unit() < p; }
    static std::uint64_t Mix(std::uint64_t a, std::uint64_t b);

  private:
    std::uint64_t state_;
};

}  // namespace lotbreak
