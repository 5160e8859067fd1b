/*
 * Holds one TypeInfo per class name, reachable by name or by C++ type. Component and statics
 * registrations for the same name merge into one entry, in whichever order they arrive.
 */
#include "engine/Registry.h"

#include <map>
#include <unordered_map>

namespace engine {
namespace {
struct Tables {
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::unordered_map<std::string, TypeInfo*> lookup;  // the same entries, for fast finds
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Built on first use, because registrars in other source files run during static initialisation in
// no fixed order.
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

void TypeRegistry::Add(TypeInfo info, std::type_index type) {
    auto& slot = T().byName[info.name];
    if (!slot) {
        slot = std::make_unique<TypeInfo>(std::move(info));
    } else {
        // Statics registered first: keep them, add the component side.
        auto statics = slot->staticFields;
        *slot = std::move(info);
        // A component without static fields of its own must not wipe those registered earlier.
        if (!slot->staticFields) slot->staticFields = statics;
    }
    // The tables share the entry's address, which stays valid because later registrations
    // overwrite the TypeInfo in place.
    T().byType[type] = slot.get();
    T().lookup[slot->name] = slot.get();
}

void TypeRegistry::AddStatics(const std::string& name, void (*staticFields)(FieldVisitor&)) {
    auto& slot = T().byName[name];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->name = name;
    }
    slot->staticFields = staticFields;
    T().lookup[name] = slot.get();
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto it = T().lookup.find(name);
    return it == T().lookup.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto it = T().byType.find(type);
    return it == T().byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    // The ordered map makes this list sorted by name, independent of registration order.
    for (auto& [name, info] : T().byName) out.push_back(info.get());
    return out;
}

}  // namespace engine
