#pragma once
#include <functional>
#include <limits>
#include <string>

#include "engine/Math.h"

namespace engine {

class GameObject;
class BoxCollider;

struct RaycastHit {
    GameObject* gameObject = nullptr;
    BoxCollider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

// What a contact-begin report tells each side about the other.
struct Contact {
    GameObject* other = nullptr;
    BoxCollider* otherCollider = nullptr;
    std::string otherTag;
    bool isTrigger = false;  // either side is a trigger
};

// The physics world behind the engine (frame step 4), ray casts, and world taps (step 5).
class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Pushes moved transforms, steps the world by Time::deltaTime, pulls bodies back, delivers
    // contact-begin reports.
    static void Step();
    // First collider hit along the ray; a collider containing the origin is not reported.
    // maxDistance may be kInfinity. layerMask: bit n set = layer n is hit (default all).
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                        int layerMask = -1);
    // A tap at a screen point the UI did not take: the first collider on the main camera's ray gets
    // OnTap on its object's components.
    static bool TapWorld(const Vec2& screenPoint);
    // A tap delivered straight to an object (the runner's `tap NAME`): OnTap on its components.
    static void TapObject(GameObject* object);
    // Sees every ray cast before it is answered (a benchmark replays them on bare Bullet).
    using RayObserver = std::function<void(const Vec3& origin, const Vec3& direction, float maxDistance)>;
    static void SetRayObserver(RayObserver observer);
    static void Reset();
};

}  // namespace engine
