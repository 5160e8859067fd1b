#pragma once
#include <string>

namespace lotbreak {

// Stored and remote integers come from outside the code; those that feed arithmetic (level numbers
// above all) are brought into their range on load, with a warning naming the value and its source.
class RangeCheck {
  public:
    // `value` when min <= value <= max, else the nearer bound, after a warning
    // "<what>: <value> is out of range [<min>, <max>]; <bound> is used".
    static int Clamp(const std::string& what, long long value, int min, int max);
};

}  // namespace lotbreak
