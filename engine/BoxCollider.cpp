#include "engine/BoxCollider.h"

#include "engine/GameObject.h"
#include "engine/PhysicsWorld.h"
#include "engine/Registry.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& s) {
    size = s;
}

void BoxCollider::SetCenter(const Vec3& c) {
    center = c;
}

const BoxCollider::WorldBox& BoxCollider::CurrentWorldBox() {
    Transform* t = transform();
    uint64_t stamp = t->ChangeStamp();
    if (box_.valid && stamp == box_.stamp && center == box_.fromCenter && size == box_.fromSize) return box_;
    Vec3 scale = t->lossyScale();
    Quat r = t->rotation();
    box_.center = t->position() + r * (center * scale);
    box_.axis[0] = r * Vec3(1, 0, 0);
    box_.axis[1] = r * Vec3(0, 1, 0);
    box_.axis[2] = r * Vec3(0, 0, 1);
    box_.half = glm::abs(size * scale) * 0.5f;
    box_.radius = glm::length(box_.half);
    box_.stamp = stamp;
    box_.fromCenter = center;
    box_.fromSize = size;
    box_.valid = true;
    return box_;
}

void BoxCollider::WorldBounds(Vec3& min, Vec3& max) const {
    const WorldBox& b = const_cast<BoxCollider*>(this)->CurrentWorldBox();
    Vec3 extent(0);
    for (int i = 0; i < 3; ++i) extent += glm::abs(b.axis[i]) * b.half[i];
    min = b.center - extent;
    max = b.center + extent;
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
