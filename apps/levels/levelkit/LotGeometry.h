#pragma once
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "LevelTemplate.h"

namespace lotbreak {

// The lot's grid of 1.25-unit cells (8 columns from x = -5, 11 rows from z = -6.875), the road around
// it, and the routes a car on it drives. Shared by the generator and the editor, so a car placed by
// hand drives exactly like a generated one.
class LotGeometry {
  public:
    static constexpr double kCell = 1.25;
    static constexpr int kCols = 8, kRows = 11;
    static constexpr double kX0 = -5.0, kZ0 = -6.875;
    static constexpr double kRoadTop = 8.25, kRoadBottom = -8.25, kRoadLeft = -6.5, kRoadRight = 6.5;
    static constexpr double kFar = 30.0;      // where every route ends
    static constexpr double kBackStep = 0.3;  // first point of a reverse route, inside the car's own box
    static constexpr double kCornerSignalX = 5.75;  // a signal on the road beyond the outer columns

    // The route of a car standing at `center` (x, z) heading `yawDegrees` (a multiple of 90).
    static std::vector<glm::dvec3> Route(glm::dvec2 center, double yawDegrees, RouteType type);
    // The nearest spot on the grid for a car heading `yawDegrees`: two cells along its heading.
    static glm::dvec2 SnapCar(glm::dvec2 at, double yawDegrees);
    // Where signals may stand: across the top or bottom road at a column boundary or beyond the outer
    // columns; the one nearest `at` on the nearer road.
    static SignalTemplate SnapSignal(glm::dvec2 at);
    static std::vector<double> SignalColumns();
};

}  // namespace lotbreak
