#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Rotation from Euler angles in degrees (applied z, then x, then y: yaw is the last turn).
Quat QuatFromEuler(const Vec3& degrees);
// Euler angles in degrees (x pitch, y yaw, z roll) of a rotation, each in [0, 360).
Vec3 EulerFromQuat(const Quat& q);
// Rotation looking along `forward` with `up` as the up direction; identity for a zero direction.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Heading in degrees of a direction on the ground (0 faces +z, 90 faces +x).
float HeadingDegrees(const Vec3& direction);

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

}  // namespace engine
