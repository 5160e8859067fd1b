/*
 * Brings a 64-bit value into an int range; comparing before the cast means 5000000000 against a
 * maximum of 999999999 gives 999999999 instead of a wrapped number.
 */
#include "game/playerdata/RangeCheck.h"

#include "engine/Log.h"

namespace lotbreak {

int RangeCheck::Clamp(const std::string& what, long long value, int min, int max) {
    if (value >= min && value <= max) return static_cast<int>(value);
    const int bound = value < min ? min : max;
    engine::Log::Warning(what + ": " + std::to_string(value) + " is out of range [" + std::to_string(min) +
                         ", " + std::to_string(max) + "]; " + std::to_string(bound) + " is used");
    return bound;
}

}  // namespace lotbreak
