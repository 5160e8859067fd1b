#include "engine/Physics.h"

#include "engine/GameObject.h"

namespace engine {

void Physics::Step() {}

bool Physics::TapWorld(const Vec2&) { return false; }

void Physics::TapObject(GameObject* object) {
    if (!object || object->isDestroyed()) return;
    auto comps = object->components();
    for (Component* c : comps)
        if (c->isActiveAndEnabled()) c->OnTap();
}

}  // namespace engine
