#include "apps/sim/InputTarget.h"

#include <vector>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace lotbreak {
namespace {
// Scene objects before kept ones, each in creation order.
std::vector<engine::Button*> Buttons(bool active) {
    std::vector<engine::Button*> out;
    for (int kept = 0; kept < 2; ++kept)
        for (engine::GameObject* g : engine::World::Objects()) {
            if (g->isDestroyed() || g->isKept() != (kept == 1)) continue;
            auto* b = g->GetComponent<engine::Button>();
            if (b && b->isActiveAndEnabled() == active) out.push_back(b);
        }
    return out;
}
}  // namespace

engine::Button* InputTarget::FindButton(const std::string& name) {
    const std::vector<engine::Button*> active = Buttons(true);
    for (engine::Button* b : active)
        if (b->gameObject()->name == name) return b;
    engine::Button* bound = nullptr;
    for (engine::Button* b : active)
        if (b->BindsMethod(name) && (!bound || (b->interactable && !bound->interactable))) bound = b;
    return bound;
}

bool InputTarget::InactiveButtonNamed(const std::string& name) {
    for (engine::Button* b : Buttons(false))
        if (b->gameObject()->name == name) return true;
    return false;
}

}  // namespace lotbreak
