#pragma once
#include "engine/Math.h"

namespace engine {

class GameObject;

// The physics world behind the engine (frame step 4) and world taps (step 5).
class Physics {
public:
    // Pushes moved transforms, steps the world by Time::deltaTime, pulls bodies back, delivers contacts.
    static void Step();
    // A tap at a screen point that the UI did not take: the first collider on the camera ray gets OnTap.
    static bool TapWorld(const Vec2& screenPoint);
    // A tap delivered straight to an object (the runner's `tap NAME`): OnTap on its components.
    static void TapObject(GameObject* object);
};

}  // namespace engine
