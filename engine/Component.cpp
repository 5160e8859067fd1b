/*
 * Implements what components share: access to their object, the enabled switch, type lookup and
 * timed calls. Sequences and delayed calls are passed to Sequences with this component as owner,
 * while World carries out enabling and disabling.
 */
#include "engine/Component.h"

#include <typeindex>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name : none;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so a change on an inactive object is remembered without telling
    // World.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (enabled)
        World::EnableComponent(this);
    else
        World::DisableComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

const TypeInfo* Component::Type() const {
    // typeid(*this) yields the derived class because Component is polymorphic. The result is
    // cached on first use; a null result is looked up again at the next call.
    if (!type_) const_cast<Component*>(this)->type_ = TypeRegistry::Find(std::type_index(typeid(*this)));
    return type_;
}

const std::string& Component::TypeName() const {
    static const std::string unknown = "Component";
    const TypeInfo* t = Type();
    return t ? t->name : unknown;
}

SeqHandle Component::StartSequence(Seq seq) {
    return Sequences::Start(this, std::move(seq));
}
void Component::StopSequence(SeqHandle handle) {
    Sequences::Stop(handle);
}
void Component::StopAllSequences() {
    Sequences::StopAll(this);
}
void Component::Invoke(const std::string& name, double delay, std::function<void()> fn) {
    Sequences::Invoke(this, name, delay, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) {
    Sequences::CancelInvoke(this, name);
}
bool Component::IsInvoking(const std::string& name) const {
    return Sequences::IsInvoking(this, name);
}

}  // namespace engine
