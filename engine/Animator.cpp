/*
 * Looks up an animator's bools, where an unknown name reads as false, and passes its state to
 * field visitors.
 */
#include "engine/Animator.h"

#include <vector>

#include "engine/Registry.h"

namespace engine {

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Fields(FieldVisitor& v) {
    v.Field("state", state);
    std::vector<std::string> on;
    for (auto& [k, b] : bools_)
        if (b) on.push_back(k);
    v.Field("trueParameters", on);
    // Names a loading visitor put in the list become true; bools already true stay so.
    for (auto& k : on) bools_[k] = true;
}
ENGINE_REGISTER_COMPONENT(Animator);

}  // namespace engine
