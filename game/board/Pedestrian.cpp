/*
 * Moves an object between two points frame by frame, with the pause measured by a timer that runs
 * while the object is near its target.
 */
#include "game/board/Pedestrian.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace lotbreak {

void Pedestrian::Start() {
    targetWaypoint = waypoint1;
}

void Pedestrian::Update() {
    if (canMove) MoveAndRotateTowardsWaypoint();
    // Arrival counts from 0.2 units away, so at speed 2 the last 0.1 seconds of walking already
    // belong to the pause.
    if (glm::distance(transform()->position(), targetWaypoint) < 0.2f) {
        timeSinceArrival += engine::Time::deltaTime;
        if (timeSinceArrival >= stayTime) {
            SwitchWaypoint();
            timeSinceArrival = 0;
        }
    }
}

void Pedestrian::MoveAndRotateTowardsWaypoint() {
    engine::Transform* t = transform();
    const engine::Vec3 start = t->position();
    engine::Vec3 delta = targetWaypoint - start;
    float distance = glm::length(delta);
    float step = speed * engine::Time::deltaTime;
    // A step that would reach or pass the target lands exactly on it, which also avoids dividing
    // by zero.
    t->SetPosition(distance <= step || distance < 1e-9f ? targetWaypoint : start + delta / distance * step);

    engine::Vec3 flat(delta.x, 0, delta.z);
    if (glm::dot(flat, flat) < 1e-10f) return;
    // Turns by a share of the remaining angle, a tenth at 0.02 seconds, capped so a long frame
    // cannot overshoot.
    float factor = std::min(1.0f, engine::Time::deltaTime * 5);
    t->SetRotation(glm::slerp(t->rotation(), engine::LookRotation(flat), factor));
}

void Pedestrian::SwitchWaypoint() {
    targetWaypoint = targetWaypoint == waypoint1 ? waypoint2 : waypoint1;
}

void Pedestrian::Fields(engine::FieldVisitor& v) {
    v.Field("canMove", canMove);
    v.Field("waypoint1", waypoint1);
    v.Field("waypoint2", waypoint2);
    v.Field("speed", speed);
    v.Field("stayTime", stayTime);
    v.Field("targetWaypoint", targetWaypoint);
    v.Field("timeSinceArrival", timeSinceArrival);
}

ENGINE_REGISTER_COMPONENT(Pedestrian);

}  // namespace lotbreak
