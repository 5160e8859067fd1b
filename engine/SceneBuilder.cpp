/*
 * Turns scene and prefab JSON into live objects in two stages: compile to a SceneTemplate, then
 * instantiate it under a parent. Scenes and prefabs that can be reused keep their template in
 * process-wide caches, while Build and BuildOne compile on each call. Read failures come back as
 * error text in the result, with no objects built.
 */
#include "engine/SceneBuilder.h"

#include <map>
#include <memory>
#include <set>

#include "engine/Content.h"
#include "engine/ProcessState.h"
#include "engine/SceneTemplate.h"

namespace engine {
namespace {
struct Caches {
    std::map<std::string, std::unique_ptr<Json>> prefabs;
    // Compiled prefabs; a null entry is a prefab that cannot be kept.
    std::map<std::string, std::shared_ptr<SceneTemplate>> prefabTemplates;
    std::set<std::string> compiling;  // prefabs being compiled: one met inside itself is compiled in place
    std::map<std::string, std::shared_ptr<SceneTemplate>> scenes;  // by file path
};

Caches& C() {
    static Caches caches;
    return caches;
}
}  // namespace

SceneBuilder::Result SceneBuilder::Build(const Json& objects, Transform* parent, const std::string& file,
                                         const std::string& jsonPath) {
    return SceneTemplate::CompileList(objects, file, jsonPath)->Instantiate(parent);
}

SceneBuilder::Result SceneBuilder::BuildOne(const Json& object, Transform* parent, const std::string& file,
                                            const std::string& jsonPath) {
    return SceneTemplate::CompileOne(object, file + ": " + jsonPath)->Instantiate(parent);
}

SceneBuilder::Result SceneBuilder::LoadSceneFile(const std::string& name) {
    std::string path = Content::PathOf("scenes/" + name + ".json");
    // Creates a null entry for a path not seen before, which the check below treats as not kept.
    auto& kept = C().scenes[path];
    if (kept && kept->UpToDate()) {
        std::shared_ptr<SceneTemplate> hold = kept;  // a load may clear the caches
        return hold->Instantiate(nullptr);
    }
    // Dropped before the file is read, so a failed read leaves no outdated template behind.
    kept.reset();
    std::string error;
    uint64_t version = 0;
    const Json* cached = Content::ReadJsonCached(path, error, &version);
    if (!cached) return {{}, {error}};
    const Json& j = *cached;
    if (!j.is_object() || !j.contains("objects"))
        return {{}, {path + ": expected {\"name\": ..., \"objects\": [...]}"}};
    std::shared_ptr<SceneTemplate> compiled = SceneTemplate::CompileList(j["objects"], path, "/objects");
    // The scene file itself is recorded as a dependency with the version just read, before the
    // template is kept.
    compiled->DependOn(path, version);
    if (compiled->Reusable()) {
        compiled->Keep();
        // Looked up again instead of written through the earlier reference, which a cache clear
        // would leave dangling.
        C().scenes[path] = compiled;
    }
    return compiled->Instantiate(nullptr);
}

SceneBuilder::Result SceneBuilder::LoadPrefab(const std::string& name, Transform* parent) {
    std::string error;
    std::shared_ptr<SceneTemplate> compiled = PrefabTemplate(name, error);
    if (compiled) return compiled->Instantiate(parent);
    // No template and no error means the prefab was read but cannot be kept, so its JSON is
    // compiled for this one use.
    if (!error.empty()) return {{}, {error}};
    const Json* prefab = Prefab(name, error);
    return BuildOne(*prefab, parent, Content::PathOf("prefabs/" + name + ".json"), "");
}

const Json* SceneBuilder::Prefab(const std::string& name, std::string& error) {
    auto& cache = C().prefabs;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second.get();
    // The name becomes part of a file path, so it is checked before the path is made.
    if (!Content::IsPlainName(name)) {
        error = "bad prefab name \"" + name + "\"";
        return nullptr;
    }
    auto j = std::make_unique<Json>();
    std::string path = Content::PathOf("prefabs/" + name + ".json");
    if (!Content::ReadJson(path, *j, error)) return nullptr;
    if (j->is_object() && j->contains("objects") && (*j)["objects"].is_array() &&
        (*j)["objects"].size() == 1) {
        // A file wrapping a single object in "objects" is unwrapped. The copy comes first because
        // the element lives inside the value being overwritten.
        Json inner = (*j)["objects"][0];
        *j = inner;
    }
    if (!j->is_object()) {
        error = path + ": expected one object";
        return nullptr;
    }
    // The cache owns the JSON, so the returned pointer lasts only until ClearCache.
    return (cache[name] = std::move(j)).get();
}

std::shared_ptr<SceneTemplate> SceneBuilder::PrefabTemplate(const std::string& name, std::string& error) {
    Caches& c = C();
    auto it = c.prefabTemplates.find(name);
    // A stored null is an answer too: it saves compiling an unkeepable prefab again just to
    // discard it.
    if (it != c.prefabTemplates.end() && (!it->second || it->second->UpToDate())) return it->second;
    // Ends the recursion when a prefab contains itself; error stays untouched, so callers can tell
    // this from a failed read.
    if (c.compiling.count(name)) return nullptr;
    const Json* prefab = Prefab(name, error);
    if (!prefab) return nullptr;
    c.compiling.insert(name);
    std::shared_ptr<SceneTemplate> compiled =
        SceneTemplate::CompileOne(*prefab, Content::PathOf("prefabs/" + name + ".json") + ": ", 1);
    c.compiling.erase(name);
    if (compiled->Reusable())
        compiled->Keep();
    else
        compiled.reset();
    // Null is stored as well when the template is not reusable.
    c.prefabTemplates[name] = compiled;
    return compiled;
}

// The compiling set is left alone, since its names belong to compiles still running, which erase
// them when done. Templates held through a shared_ptr survive the clear.
void SceneBuilder::ClearCache() {
    C().prefabs.clear();
    C().prefabTemplates.clear();
    C().scenes.clear();
}

static StaticReset prefabCacheReset("SceneBuilder", &SceneBuilder::ClearCache);

}  // namespace engine
