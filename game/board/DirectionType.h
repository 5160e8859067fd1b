#pragma once
#include <string>
#include <vector>

namespace lotbreak {

// The shape of a car's route, shown by the arrow on the car. The free-way check examines the first
// one (Forward), two (Right, Left) or three (ReverseRight, ReverseLeft) route points.
enum class DirectionType : int { Forward = 0, ReverseRight = 1, ReverseLeft = 2, Right = 3, Left = 4 };

// Value names in value order, as content writes them.
const std::vector<std::string>& DirectionTypeNames();
// Route points the free-way check examines for a type (0 for a value outside the enumeration).
int DirectionTypeExaminedPoints(DirectionType type);

}  // namespace lotbreak
