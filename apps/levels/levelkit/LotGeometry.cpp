/*
 * Turns a heading and a rough spot into exact places on the lot: grid positions for cars, road
 * positions for signals and the points a car drives through. Spots come in as (x, z) pairs and
 * routes go out as 3D points at height 0. The functions keep no state, and a route starts from the
 * centre exactly as given, without snapping it first.
 */
#include "LotGeometry.h"

#include <algorithm>
#include <cmath>

#include "Footprint.h"

namespace lotbreak {

namespace {

glm::dvec3 At(glm::dvec2 p) {
    return {p.x, 0.0, p.y};
}

// The nearest of `first + k * cell` for k in [0, count).
double SnapTo(double v, double first, int count) {
    const double k = std::round((v - first) / LotGeometry::kCell);
    return first + std::clamp(k, 0.0, static_cast<double>(count - 1)) * LotGeometry::kCell;
}

bool Across(double yawDegrees) {
    // Odd quarter turns lie along x. Adding 2 before the last remainder keeps negative yaws right:
    // -90 gives quarter -1, remainder -1, then 1.
    const long quarter = std::lround(yawDegrees / 90.0);
    return ((quarter % 2) + 2) % 2 == 1;
}

}  // namespace

std::vector<glm::dvec3> LotGeometry::Route(glm::dvec2 c, double yawDegrees, RouteType type) {
    // Rounding clears the tiny sine or cosine left over at right angles, which would otherwise
    // tilt the back step off its axis.
    const glm::dvec2 f = glm::round(HeadingVector(DegreesToRadians(yawDegrees)));
    const glm::dvec2 right{f.y, -f.x};
    const glm::dvec2 move = IsReverse(type) ? -f : f;
    glm::dvec2 exit = c;  // where the lane meets the road
    if (move.x > 0.5) exit.x = kRoadRight;
    if (move.x < -0.5) exit.x = kRoadLeft;
    if (move.y > 0.5) exit.y = kRoadTop;
    if (move.y < -0.5) exit.y = kRoadBottom;
    auto farAlong = [&](glm::dvec2 from, glm::dvec2 dir) {
        glm::dvec2 p = from;
        if (std::abs(dir.x) > 0.5)
            p.x = dir.x * kFar;
        else
            p.y = dir.y * kFar;
        return p;
    };
    switch (type) {
        case RouteType::Forward:
            return {At(exit), At(farAlong(exit, move))};
        case RouteType::Right:
            return {At(exit), At(farAlong(exit, right))};
        case RouteType::Left:
            return {At(exit), At(farAlong(exit, -right))};
        case RouteType::ReverseRight:
            // A car at (0.625, 0.625) with yaw 0 gets (0.625, 0.325), (0.625, -8.25) and (30,
            // -8.25).
            return {At(c - f * kBackStep), At(exit), At(farAlong(exit, right))};
        case RouteType::ReverseLeft:
            return {At(c - f * kBackStep), At(exit), At(farAlong(exit, -right))};
    }
    return {};
}

glm::dvec2 LotGeometry::SnapCar(glm::dvec2 at, double yawDegrees) {
    // A car along z stands on a column's middle and a row boundary; across, the other way round.
    if (Across(yawDegrees))
        return {SnapTo(at.x, kX0 + kCell, kCols - 1), SnapTo(at.y, kZ0 + kCell / 2, kRows)};
    // Eleven rows have ten inner boundaries, hence kRows - 1: both cells of the car stay on the
    // grid. With yaw 0, (0.3, 0.2) snaps to (0.625, 0.625).
    return {SnapTo(at.x, kX0 + kCell / 2, kCols), SnapTo(at.y, kZ0 + kCell, kRows - 1)};
}

std::vector<double> LotGeometry::SignalColumns() {
    std::vector<double> xs{-kCornerSignalX};
    for (int b = 1; b < kCols; ++b) xs.push_back(kX0 + b * kCell);
    xs.push_back(kCornerSignalX);
    return xs;
}

SignalTemplate LotGeometry::SnapSignal(glm::dvec2 at) {
    // 0 is itself a column boundary (b = 4), so the starting value is a valid answer too.
    double best = 0.0;
    for (double x : SignalColumns())
        if (std::abs(x - at.x) < std::abs(best - at.x)) best = x;
    SignalTemplate s;
    s.position = {best, 0.0, at.y >= 0 ? kRoadTop : kRoadBottom};
    s.size = {0.2, 1.0, 1.4};
    return s;
}

}  // namespace lotbreak
