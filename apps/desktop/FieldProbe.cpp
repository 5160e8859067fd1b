/*
 * Copies a component's field values into maps keyed by field name, then answers typed look-ups
 * from them. The constructor passes the probe itself to Fields as the visitor, so the values are
 * those of that moment; a null component leaves the maps empty and the getters return their
 * fallbacks.
 */
#include "apps/desktop/FieldProbe.h"

#include "engine/GameObject.h"

namespace lotbreak {

FieldProbe::FieldProbe(engine::Component* component, std::initializer_list<const char*> wanted)
    : wanted_(wanted.begin(), wanted.end()) {
    if (component) component->Fields(*this);
}

// A reference field that is null still counts as present, although Object returns null for it.
bool FieldProbe::Has(const std::string& name) const {
    return numbers_.count(name) || vectors_.count(name) || refs_.count(name);
}

// Numbers are stored as double, so a float field holding 2.9 reads as 2 here: the cast drops the
// fraction.
int FieldProbe::Int(const std::string& name, int fallback) const {
    auto it = numbers_.find(name);
    return it == numbers_.end() ? fallback : static_cast<int>(it->second);
}

float FieldProbe::Float(const std::string& name, float fallback) const {
    auto it = numbers_.find(name);
    return it == numbers_.end() ? fallback : static_cast<float>(it->second);
}

bool FieldProbe::Bool(const std::string& name, bool fallback) const {
    auto it = numbers_.find(name);
    return it == numbers_.end() ? fallback : it->second != 0;
}

engine::Vec3 FieldProbe::Vec3(const std::string& name, engine::Vec3 fallback) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? fallback : it->second;
}

engine::GameObject* FieldProbe::Object(const std::string& name) const {
    auto it = refs_.find(name);
    if (it == refs_.end() || !it->second) return nullptr;
    if (auto* g = dynamic_cast<engine::GameObject*>(it->second)) return g;
    if (auto* c = dynamic_cast<engine::Component*>(it->second)) return c->gameObject();
    return nullptr;
}

void FieldProbe::RefField(const char* name, engine::RefBase& ref, const engine::RefTarget&) {
    if (Wanted(name)) refs_[name] = ref.GetObject();
}

}  // namespace lotbreak
