#include "game/levelflow/DoNotDestroy.h"

#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/World.h"

namespace lotbreak {

void DoNotDestroy::Awake() {
    if (Instance && Instance.get() != this) {
        engine::World::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::World::DontDestroyOnLoad(gameObject());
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
