#include "engine/Physics.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PhysicsWorld.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"

namespace engine {

void Physics::Step() {
    PhysicsWorld::Get().Step(Time::deltaTime);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, hit, layerMask);
}

bool Physics::TapWorld(const Vec2& screenPoint) {
    Camera* camera = Camera::main();
    if (!camera) return false;
    Ray ray = camera->ScreenPointToRay(screenPoint);
    RaycastHit hit;
    if (!Raycast(ray.origin, ray.direction, kInfinity, hit)) return false;
    TapObject(hit.gameObject);
    return true;
}

void Physics::TapObject(GameObject* object) {
    if (!object || object->isDestroyed()) return;
    auto comps = object->components();
    for (Component* c : comps)
        if (c->isActiveAndEnabled()) c->OnTap();
}

void Physics::Reset() {
    PhysicsWorld::Get().Clear();
}

static StaticReset physicsReset("Physics", &Physics::Reset);

}  // namespace engine
