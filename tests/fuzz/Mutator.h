#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Seeded text mutations for the loaders' fuzz cases: byte flips, cuts, repeats, splices of another
// input, and tokens that have broken loaders before (huge numbers, deep nesting, odd escapes). The
// same seed gives the same cases on every machine.
class Mutator {
  public:
    explicit Mutator(uint64_t seed);
    // One to four mutations of `input`; `other` may be spliced in.
    std::string Mutate(const std::string& input, const std::string& other);
    // The same, on the document's values: `input` stays well-formed JSON (when it was), so the loaders'
    // checks past the parser are reached. Falls back to text mutations when `input` is not JSON.
    std::string MutateValues(const std::string& input);
    size_t Pick(size_t count);

  private:
    void MutateOnce(std::string& s, const std::string& other);
    std::mt19937_64 rng_;
};
