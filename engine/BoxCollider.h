#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A box contact shape (centre and size in the object's local space). Without a RigidBody on its
// object it is static; static colliders moved by code are updated each frame. Disable it with
// SetEnabled(false). Ray casts see SetSize/SetCenter at once, fields written directly from the
// next physics step on.
class BoxCollider final : public Component {
  public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    bool isTrigger = false;

    void SetSize(const Vec3& s);
    void SetCenter(const Vec3& c);
    // World-space corners' bounds (axis aligned), for drawing and tests.
    void WorldBounds(Vec3& min, Vec3& max) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    // The physics world's index of its ray box (checked against the world's list before use).
    int rayBox = -1;
};

}  // namespace engine
