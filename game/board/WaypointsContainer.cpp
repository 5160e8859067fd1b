/*
 * Takes the positions of the child transforms once, at Start, and offers them through the first
 * live instance; children moved or added later are not picked up.
 */
#include "game/board/WaypointsContainer.h"

#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

namespace lotbreak {

void WaypointsContainer::Awake() {
    if (!Instance) Instance = this;
}

void WaypointsContainer::Start() {
    // Cleared first, so entries loaded through Fields do not stay beside the children's positions.
    waypoints.clear();
    for (engine::Transform* child : transform()->children()) waypoints.push_back(child->position());
}

void WaypointsContainer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void WaypointsContainer::Fields(engine::FieldVisitor& v) {
    v.Field("waypoints", waypoints);
}

void WaypointsContainer::StaticReset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(WaypointsContainer);
static engine::StaticReset waypointsContainerReset("WaypointsContainer", &WaypointsContainer::StaticReset);

}  // namespace lotbreak
