#pragma once
#include <optional>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace lotbreak {

// A box seen from above: centre on the ground plane (x, z), heading (radians, 0 faces +z) and half
// sizes across (x) and along (z) its heading. Everything on the board is at one height, so the
// free-way rays and contacts are decided in this plane.
struct Footprint {
    glm::dvec2 center{0.0};
    double yaw = 0.0;
    glm::dvec2 half{0.5, 1.0};

    glm::dvec2 Forward() const;
    glm::dvec2 Right() const;
    bool Contains(glm::dvec2 p) const;
    // Distance along the ray (unit `dir`) to where it enters this box; none when it misses or when
    // the origin lies inside (a collider containing the origin is not reported).
    std::optional<double> RayEntry(glm::dvec2 origin, glm::dvec2 dir) const;
    // Gap between the two boxes on their best separating axis: > 0 apart, <= 0 touching or overlapping.
    // Gaps above 1 may come back as a smaller figure still above 1.
    double Gap(const Footprint& other) const;
};

glm::dvec2 HeadingVector(double yawRadians);
double HeadingOf(glm::dvec2 dir);
double DegreesToRadians(double degrees);

}  // namespace lotbreak
