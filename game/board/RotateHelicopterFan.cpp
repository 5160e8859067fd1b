/*
 * Adds a small turn to the local rotation each frame: 20 degrees at 1000 degrees per second and
 * 0.02 seconds.
 */
#include "game/board/RotateHelicopterFan.h"

#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace lotbreak {

void RotateHelicopterFan::Update() {
    float length = glm::length(direction);
    if (length < 1e-6f) return;  // no axis to turn about
    float angle = glm::radians(rotationSpeed * engine::Time::deltaTime);
    engine::Transform* t = transform();
    // Multiplying on the right turns about the object's own axis; normalizing keeps rounding
    // errors from building up.
    t->SetLocalRotation(glm::normalize(t->localRotation() * glm::angleAxis(angle, direction / length)));
}

void RotateHelicopterFan::Fields(engine::FieldVisitor& v) {
    v.Field("direction", direction);
    v.Field("rotationSpeed", rotationSpeed);
}

ENGINE_REGISTER_COMPONENT(RotateHelicopterFan);

}  // namespace lotbreak
