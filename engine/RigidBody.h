#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Per-axis freezes of a body (combine with |).
enum RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// A dynamic body (never sleeps). A body with every axis frozen stays put but still reports contacts.
// Velocity changes and impulses take effect at the next physics step, after field changes
// (constraints, mass, drag) are applied; frozen axes ignore them. `drag` slows the body by
// 1 / (1 + drag * dt) each step.
class RigidBody final : public Component {
  public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    int constraints = RigidbodyConstraints::None;
    bool useGravity = false;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& v);
    void AddImpulse(const Vec3& impulse);
    void SetConstraints(int c);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    // Physics world bookkeeping.
    void* body = nullptr;
    Vec3 pendingVelocity{0};
    Vec3 pendingAngularVelocity{0};
    Vec3 pendingImpulse{0};
    bool hasPendingVelocity = false;
    bool hasPendingAngularVelocity = false;
};

}  // namespace engine
