/*
 * A static front over the single PhysicsWorld: steps and ray casts are passed on to it, and a
 * world tap becomes a ray from the main camera whose first hit object gets OnTap. The ray observer
 * is kept here and runs before a cast is answered, including the cast made by a tap.
 */
#include "engine/Physics.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PhysicsWorld.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"

namespace engine {
namespace {
Physics::RayObserver& Observer() {
    static Physics::RayObserver observer;
    return observer;
}
}  // namespace

void Physics::Step() {
    PhysicsWorld::Get().Step(Time::deltaTime);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask) {
    if (auto& observer = Observer()) observer(origin, direction, maxDistance);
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
    // auto makes this a copy of the list, so an OnTap that adds or removes components cannot upset
    // the loop.
    auto comps = object->components();
    for (Component* c : comps)
        if (c->isActiveAndEnabled()) c->OnTap();
}

void Physics::SetRayObserver(RayObserver observer) {
    Observer() = std::move(observer);
}

void Physics::Reset() {
    PhysicsWorld::Get().Clear();
    Observer() = nullptr;
}

static StaticReset physicsReset("Physics", &Physics::Reset);

}  // namespace engine
