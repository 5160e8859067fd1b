#include "Footprint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lotbreak {

glm::dvec2 HeadingVector(double yaw) {
    return {std::sin(yaw), std::cos(yaw)};
}
double HeadingOf(glm::dvec2 dir) {
    return std::atan2(dir.x, dir.y);
}
double DegreesToRadians(double degrees) {
    return degrees * M_PI / 180.0;
}

glm::dvec2 Footprint::Forward() const {
    return HeadingVector(yaw);
}
glm::dvec2 Footprint::Right() const {
    return {std::cos(yaw), -std::sin(yaw)};
}

bool Footprint::Contains(glm::dvec2 p) const {
    const glm::dvec2 d = p - center;
    return std::abs(glm::dot(d, Right())) < half.x && std::abs(glm::dot(d, Forward())) < half.y;
}

std::optional<double> Footprint::RayEntry(glm::dvec2 origin, glm::dvec2 dir) const {
    if (Contains(origin)) return std::nullopt;
    const glm::dvec2 d = origin - center;
    const glm::dvec2 axes[2] = {Right(), Forward()};
    const double halves[2] = {half.x, half.y};
    double tMin = 0.0, tMax = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 2; ++i) {
        const double o = glm::dot(d, axes[i]);
        const double v = glm::dot(dir, axes[i]);
        if (std::abs(v) < 1e-12) {
            if (std::abs(o) > halves[i]) return std::nullopt;
            continue;
        }
        double t1 = (-halves[i] - o) / v, t2 = (halves[i] - o) / v;
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}

double Footprint::Gap(const Footprint& other) const {
    const glm::dvec2 d = other.center - center;
    // Far apart boxes: on the better of this box's two axes the centres lie at least |d| / sqrt(2)
    // apart, and neither box reaches past its corner circle, so the gap is at least this bound. Every
    // caller decides on gaps below 1, so a bound above that is answer enough (and spares the trigonometry).
    const double r1 = glm::length(half), r2 = glm::length(other.half);
    const double bound = glm::length(d) * M_SQRT1_2 - r1 - r2;
    if (bound > 1.0) return bound;
    const glm::dvec2 axes[4] = {Right(), Forward(), other.Right(), other.Forward()};
    auto radius = [&](const glm::dvec2& right, const glm::dvec2& forward, const glm::dvec2& h,
                      glm::dvec2 axis) {
        return h.x * std::abs(glm::dot(right, axis)) + h.y * std::abs(glm::dot(forward, axis));
    };
    double best = -std::numeric_limits<double>::infinity();
    for (const auto& axis : axes)
        best = std::max(best, std::abs(glm::dot(d, axis)) - radius(axes[0], axes[1], half, axis) -
                                  radius(axes[2], axes[3], other.half, axis));
    return best;
}

}  // namespace lotbreak
