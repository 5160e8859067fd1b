/*
 * Converts between world points and screen pixels, and keeps the list of enabled cameras that
 * main() searches. Both conversions build a new View from the transform and current screen size,
 * so they agree with each other only while neither changes. The list is static state, filled and
 * emptied by the enable and disable hooks.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/Screen.h"

namespace engine {
namespace {
// Enabled cameras in the order they were enabled.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

struct View {
    Vec3 position, right, up, forward;
    float halfWidth, halfHeight;  // at unit depth for a perspective camera
    float width, height;
};

View ViewOf(const Camera& c) {
    const Transform* t = c.transform();
    Quat r = t->rotation();
    View v;
    v.position = t->position();
    v.right = r * Vec3(1, 0, 0);
    v.up = r * Vec3(0, 0, 1);
    v.forward = r * Vec3(0, -1, 0);
    // At least one pixel, so the aspect ratio and the divisions by width and height never divide
    // by zero.
    v.width = static_cast<float>(std::max(Screen::width, 1));
    v.height = static_cast<float>(std::max(Screen::height, 1));
    // The field of view is vertical: 60 degrees gives tan(30) = 0.577 here, and a 1080 x 1920
    // screen then gets a half width of 0.325.
    v.halfHeight = c.orthographic ? c.orthographicSize : std::tan(c.fieldOfView * 0.5f * kDeg2Rad);
    v.halfWidth = v.halfHeight * v.width / v.height;
    return v;
}
}  // namespace

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    View v = ViewOf(*this);
    Vec3 rel = world - v.position;
    float x = glm::dot(rel, v.right), y = glm::dot(rel, v.up), z = glm::dot(rel, v.forward);
    // At depth zero a perspective point lands on the screen centre instead of dividing by zero.
    // Behind the camera z is negative and x and y come out mirrored, so callers must check z.
    float scale = orthographic ? 1.0f : (z != 0 ? 1.0f / z : 0.0f);
    float nx = v.halfWidth != 0 ? x * scale / v.halfWidth : 0;
    float ny = v.halfHeight != 0 ? y * scale / v.halfHeight : 0;
    return Vec3((nx + 1) * 0.5f * v.width, (ny + 1) * 0.5f * v.height, z);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    View v = ViewOf(*this);
    float nx = screen.x / v.width * 2 - 1, ny = screen.y / v.height * 2 - 1;
    Ray ray;
    if (orthographic) {
        ray.direction = v.forward;
        ray.origin =
            v.position + v.right * (nx * v.halfWidth) + v.up * (ny * v.halfHeight) + v.forward * nearClip;
    } else {
        Vec3 d = v.forward + v.right * (nx * v.halfWidth) + v.up * (ny * v.halfHeight);
        // d is still unnormalised here: its forward part has length 1, so the origin lies exactly
        // on the near plane for every pixel.
        ray.origin = v.position + d * nearClip;
        ray.direction = glm::normalize(d);
    }
    return ray;
}

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::OnEnable() {
    auto& cams = Enabled();
    if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

void Camera::OnDisable() {
    auto& cams = Enabled();
    cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

void Camera::Fields(FieldVisitor& v) {
    v.Field("orthographic", orthographic);
    v.Field("orthographicSize", orthographicSize);
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClip", nearClip);
    v.Field("farClip", farClip);
}

void Camera::Reset() {
    Enabled().clear();
}

ENGINE_REGISTER_COMPONENT(Camera);
static StaticReset cameraReset("Camera", &Camera::Reset);
static StaticReset screenReset("Screen", &Screen::Reset);

}  // namespace engine
