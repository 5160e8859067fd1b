#include "engine/Physics.h"

#include "engine/GameObject.h"

namespace engine {

void Physics::Step() {}

bool Physics::Raycast(const Vec3&, const Vec3&, float, RaycastHit&, int) {
    return false;
}

bool Physics::TapWorld(const Vec2&) {
    return false;
}

void Physics::TapObject(GameObject* object) {
    if (!object || object->isDestroyed()) return;
    auto comps = object->components();
    for (Component* c : comps)
        if (c->isActiveAndEnabled()) c->OnTap();
}

void Physics::Reset() {}

}  // namespace engine
