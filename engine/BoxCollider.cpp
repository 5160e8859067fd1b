/*
 * Registers a box with the physics world while it is enabled, tells that world when the setters
 * change its shape, and computes its bounds.
 */
#include "engine/BoxCollider.h"

#include "engine/GameObject.h"
#include "engine/PhysicsWorld.h"
#include "engine/Registry.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& s) {
    size = s;
    PhysicsWorld::Get().CollidersChanged();
}

void BoxCollider::SetCenter(const Vec3& c) {
    center = c;
    PhysicsWorld::Get().CollidersChanged();
}

void BoxCollider::WorldBounds(Vec3& min, Vec3& max) const {
    const Transform* t = transform();
    Quat r = t->rotation();
    Vec3 scale = t->lossyScale();
    Vec3 half = glm::abs(size * scale) * 0.5f;
    Vec3 c = t->position() + r * (center * scale);
    // Each rotated axis adds its absolute reach along x, y and z. Half extents (2, 1, 1) turned 90
    // degrees about y give an extent of (1, 1, 2).
    Vec3 extent = glm::abs(r * Vec3(1, 0, 0)) * half.x + glm::abs(r * Vec3(0, 1, 0)) * half.y +
                  glm::abs(r * Vec3(0, 0, 1)) * half.z;
    min = c - extent;
    max = c + extent;
}

void BoxCollider::OnEnable() {
    PhysicsWorld::Get().AddCollider(this);
}

void BoxCollider::OnDisable() {
    PhysicsWorld::Get().RemoveCollider(this);
}

void BoxCollider::OnDestroy() {
    PhysicsWorld::Get().RemoveCollider(this);
}

void BoxCollider::Fields(FieldVisitor& v) {
    v.Field("center", center);
    v.Field("size", size);
    v.Field("isTrigger", isTrigger);
}

ENGINE_REGISTER_COMPONENT(BoxCollider);

}  // namespace engine
