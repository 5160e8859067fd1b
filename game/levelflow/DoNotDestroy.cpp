/*
 * Registers itself through World::KeepFirst on waking and clears the shared pointer when
 * destroyed, but only if it is the kept copy, so a discarded duplicate changes nothing.
 */
#include "game/levelflow/DoNotDestroy.h"

#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/World.h"

namespace lotbreak {

void DoNotDestroy::Awake() {
    engine::World::KeepFirst(Instance, this);
}

void DoNotDestroy::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void DoNotDestroy::Reset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(DoNotDestroy);
static engine::StaticReset doNotDestroyReset("DoNotDestroy", &DoNotDestroy::Reset);

}  // namespace lotbreak
