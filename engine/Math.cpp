/*
 * Converts between Euler angles in degrees, quaternions and directions, with +z as forward.
 * EulerFromQuat undoes the turn order of QuatFromEuler, so the two must change together.
 */
#include "engine/Math.h"

#include <cmath>

namespace engine {

Quat QuatFromEuler(const Vec3& d) {
    Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
    Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
    Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

namespace {
// Brings an angle into [0, 360): -90 becomes 270, and 359.99995 becomes 0 so that rounding noise
// does not show as almost a full turn.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0;
    return a;
}
}  // namespace

Vec3 EulerFromQuat(const Quat& q) {
    // Decomposition matching QuatFromEuler (Y * X * Z).
    Mat4 m = glm::mat4_cast(glm::normalize(q));
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // With pitch near 90 or -90 degrees, yaw and roll turn about the same axis, so yaw takes the
    // whole turn and roll is 0.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return Vec3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 u = up;
    // An up parallel to forward would give a zero cross product; forward (0, 1, 0) switches to +z.
    if (std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f)
        u = std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    // Our convention: forward is +z, so build the basis directly.
    Vec3 r = glm::normalize(glm::cross(u, f));
    Vec3 u2 = glm::cross(f, r);
    glm::mat3 basis(r, u2, f);
    return glm::normalize(glm::quat_cast(basis));
}

float HeadingDegrees(const Vec3& direction) {
    return Wrap360(std::atan2(direction.x, direction.z) * kRad2Deg);
}

}  // namespace engine
