/*
 * Takes JSON snapshots of the running game by passing a writer in Dump mode to the field
 * descriptions of components and classes, so no component type is named here. All gathers the
 * whole picture and relies on Statics for classes, PrefsReader for stored keys and Object for game
 * objects, which in turn uses ComponentFields. The results are separate JSON values and do not
 * follow later changes.
 */
#include "apps/sim/StateDump.h"

#include <algorithm>

#include "apps/sim/PrefsReader.h"
#include "engine/GameObject.h"
#include "engine/JsonFields.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace lotbreak {

nlohmann::json StateDump::ComponentFields(engine::Component& component) {
    engine::JsonWriter writer(engine::JsonWriter::Mode::Dump);
    component.Fields(writer);
    return writer.result();
}

nlohmann::json StateDump::Object(engine::GameObject& object) {
    nlohmann::json components = nlohmann::json::array();
    for (engine::Component* c : object.components()) {
        // A component already marked destroyed can still be in the list, so it is filtered out
        // here.
        if (c->isDestroyed()) continue;
        components.push_back(
            {{"type", c->TypeName()}, {"enabled", c->enabled()}, {"fields", ComponentFields(*c)}});
    }
    // Each inner pair starts with a string, which makes the JSON library build an object from this
    // list and not an array.
    return {{"name", object.name},
            {"path", object.Path()},
            {"active", object.activeInHierarchy()},
            {"activeSelf", object.activeSelf()},
            {"tag", object.tag},
            {"layer", object.layer},
            {"kept", object.isKept()},
            {"components", components}};
}

nlohmann::json StateDump::Statics(const std::string& className) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(className);
    engine::JsonWriter writer(engine::JsonWriter::Mode::Dump);
    // An unknown class and one without static fields both skip the call, so the result does not
    // tell them apart.
    if (info && info->staticFields) info->staticFields(writer);
    return writer.result();
}

nlohmann::json StateDump::All() {
    nlohmann::json statics = nlohmann::json::object();
    // Classes without static fields get no key here at all.
    for (const engine::TypeInfo* info : engine::TypeRegistry::All())
        if (info->staticFields) statics[info->name] = Statics(info->name);
    nlohmann::json prefs = nlohmann::json::object();
    for (const std::string& key : engine::SettingsStore::Current().Keys())
        prefs[key] = PrefsReader::Read(key);
    nlohmann::json objects = nlohmann::json::array();
    // Inactive objects are dumped too; only destroyed ones are left out.
    for (engine::GameObject* g : engine::World::Objects())
        if (!g->isDestroyed()) objects.push_back(Object(*g));
    return {{"scene", engine::SceneManager::activeSceneName()},
            {"frame", engine::Time::frameCount},
            {"time", engine::Time::time},
            {"prefs", prefs},
            {"statics", statics},
            {"objects", objects}};
}

}  // namespace lotbreak
