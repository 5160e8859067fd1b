#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, -1, 0};
};

// Orthographic top-down by default: looks down -y; screen up is world +z. `orthographicSize` is half
// the visible height in world units. The transform's rotation turns that view (identity = top-down).
// Camera::main() is the first enabled camera, on an active object tagged "MainCamera".
class Camera final : public Component {
  public:
    bool orthographic = true;
    float orthographicSize = 9.6f;
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;

    // Pixels, origin bottom left; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Ray ScreenPointToRay(const Vec2& screen) const;
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;
    static void Reset();
};

}  // namespace engine
