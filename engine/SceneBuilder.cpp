#include "engine/SceneBuilder.h"

#include <map>
#include <memory>

#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/World.h"

namespace engine {
namespace {
struct Build {
    std::vector<PendingRef> refs;
    std::vector<std::string> errors;
    std::vector<GameObject*> roots;
    int prefabDepth = 0;
};

std::map<std::string, std::unique_ptr<Json>>& Prefabs() {
    static std::map<std::string, std::unique_ptr<Json>> cache;
    return cache;
}

void ReadFields(Component* c, const Json& fields, const std::string& where, GameObject* g, Build& b) {
    JsonReader reader(fields, where, g, &b.refs, &b.errors);
    c->Fields(reader);
    // "enabled" is every component's own switch rather than a described field.
    bool enabled = true;
    reader.Field("enabled", enabled);
    if (!enabled) c->SetEnabled(false);
    for (const auto& unknown : reader.UnknownFields())
        b.errors.push_back(where + "/" + unknown + ": no such field in " + c->TypeName());
}

void ApplyHeader(GameObject* g, const Json& j, const std::string& where, Build& b) {
    if (j.contains("name")) {
        if (j["name"].is_string())
            g->name = j["name"].get<std::string>();
        else
            b.errors.push_back(where + "/name: expected a string");
    }
    if (j.contains("tag")) {
        if (j["tag"].is_string())
            g->tag = j["tag"].get<std::string>();
        else
            b.errors.push_back(where + "/tag: expected a string");
    }
    if (j.contains("layer")) {
        if (j["layer"].is_number_integer())
            g->layer = j["layer"].get<int>();
        else
            b.errors.push_back(where + "/layer: expected an integer");
    }
    if (j.contains("transform")) ReadFields(g->transform(), j["transform"], where + "/transform", g, b);
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            g->SetActive(j["active"].get<bool>());
        else
            b.errors.push_back(where + "/active: expected true or false");
    }
}

GameObject* BuildObject(const Json& j, Transform* parent, const std::string& where, Build& b);

void BuildComponentsAndChildren(GameObject* g, const Json& j, const std::string& where, Build& b) {
    if (j.contains("components")) {
        const Json& comps = j["components"];
        if (!comps.is_array()) {
            b.errors.push_back(where + "/components: expected an array");
        } else {
            for (size_t i = 0; i < comps.size(); ++i) {
                std::string at = where + "/components/" + std::to_string(i);
                const Json& cj = comps[i];
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    b.errors.push_back(at + ": expected {\"type\": \"Name\", \"fields\": {...}}");
                    continue;
                }
                std::string type = cj["type"].get<std::string>();
                Component* c = g->AddComponentByName(type);
                if (!c) {
                    b.errors.push_back(at + "/type: unknown component type \"" + type + "\"");
                    continue;
                }
                if (cj.contains("fields")) ReadFields(c, cj["fields"], at + "/fields", g, b);
            }
        }
    }
    if (j.contains("children")) {
        const Json& kids = j["children"];
        if (!kids.is_array()) {
            b.errors.push_back(where + "/children: expected an array");
            return;
        }
        for (size_t i = 0; i < kids.size(); ++i)
            BuildObject(kids[i], g->transform(), where + "/children/" + std::to_string(i), b);
    }
}

GameObject* BuildFromPrefab(const Json& j, Transform* parent, const std::string& where, Build& b) {
    if (!j["prefab"].is_string()) {
        b.errors.push_back(where + "/prefab: expected a prefab name");
        return nullptr;
    }
    std::string name = j["prefab"].get<std::string>();
    std::string error;
    const Json* prefab = SceneBuilder::Prefab(name, error);
    if (!prefab) {
        b.errors.push_back(where + "/prefab: " + error);
        return nullptr;
    }
    if (b.prefabDepth > 16) {
        b.errors.push_back(where + "/prefab: prefabs nest too deeply (a prefab uses itself?)");
        return nullptr;
    }
    b.prefabDepth++;
    GameObject* g = BuildObject(*prefab, parent, Content::PathOf("prefabs/" + name + ".json") + ": ", b);
    b.prefabDepth--;
    if (!g) return nullptr;
    ApplyHeader(g, j, where, b);
    if (j.contains("fields")) {
        const Json& overrides = j["fields"];
        if (!overrides.is_object()) {
            b.errors.push_back(where + "/fields: expected {\"ComponentType\": {...}}");
        } else {
            for (auto it = overrides.begin(); it != overrides.end(); ++it) {
                Component* c = g->GetComponentByName(it.key());
                if (!c) {
                    b.errors.push_back(where + "/fields/" + it.key() + ": the prefab has no such component");
                    continue;
                }
                ReadFields(c, it.value(), where + "/fields/" + it.key(), g, b);
            }
        }
    }
    BuildComponentsAndChildren(g, j, where, b);
    return g;
}

// {"include": "NAME"}: the objects of content/scenes/NAME.json stand here, so one scene can be kept
// in several files. References resolve across all of them.
GameObject* BuildInclude(const Json& j, Transform* parent, const std::string& where, Build& b) {
    if (!j["include"].is_string()) {
        b.errors.push_back(where + "/include: expected a scene file name");
        return nullptr;
    }
    std::string name = j["include"].get<std::string>();
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
        b.prefabDepth > 16) {
        b.errors.push_back(where + "/include: bad or too deeply nested include \"" + name + "\"");
        return nullptr;
    }
    std::string path = Content::PathOf("scenes/" + name + ".json");
    std::string error;
    const Json* cached = Content::ReadJsonCached(path, error);
    if (!cached) {
        b.errors.push_back(where + "/include: " + error);
        return nullptr;
    }
    const Json& inc = *cached;
    if (!inc.is_object() || !inc.contains("objects") || !inc["objects"].is_array()) {
        b.errors.push_back(path + ": expected {\"name\": ..., \"objects\": [...]}");
        return nullptr;
    }
    b.prefabDepth++;
    GameObject* last = nullptr;
    for (size_t i = 0; i < inc["objects"].size(); ++i)
        last = BuildObject(inc["objects"][i], parent, path + ": /objects/" + std::to_string(i), b);
    b.prefabDepth--;
    return last;
}

GameObject* BuildObject(const Json& j, Transform* parent, const std::string& where, Build& b) {
    if (!j.is_object()) {
        b.errors.push_back(where + ": expected an object");
        return nullptr;
    }
    if (j.contains("include")) return BuildInclude(j, parent, where, b);
    if (j.contains("prefab")) return BuildFromPrefab(j, parent, where, b);
    GameObject* g = World::Create("GameObject", parent);
    if (!parent) b.roots.push_back(g);
    ApplyHeader(g, j, where, b);
    BuildComponentsAndChildren(g, j, where, b);
    return g;
}

void ResolveRefs(Build& b) {
    for (auto& p : b.refs) {
        if (p.copiedFrom) continue;
        GameObject* g = ResolveObjectPath(p.path, p.context, b.roots);
        if (!g) {
            b.errors.push_back(p.where + ": no object at \"" + p.path + "\"");
            continue;
        }
        if (p.target.isGameObject) {
            p.ref->Set(g);
            continue;
        }
        Component* c = nullptr;
        if (!p.component.empty()) {
            c = g->GetComponentByName(p.component);
            if (c && !p.target.accepts(c)) c = nullptr;
        } else {
            c = p.target.pick(g);
        }
        if (!c) {
            b.errors.push_back(
                p.where + ": \"" + p.path + "\" has no " +
                (p.component.empty() ? std::string("component of the wanted type") : p.component));
            continue;
        }
        p.ref->Set(c);
    }
}

SceneBuilder::Result Finish(Build& b) {
    ResolveRefs(b);
    World::EndBatch();
    return {b.roots, b.errors};
}
}  // namespace

SceneBuilder::Result SceneBuilder::Build(const Json& objects, Transform* parent, const std::string& file,
                                         const std::string& jsonPath) {
    struct Build b;
    World::BeginBatch();
    if (!objects.is_array()) {
        b.errors.push_back(file + ": " + jsonPath + ": expected an array of objects");
    } else {
        for (size_t i = 0; i < objects.size(); ++i) {
            GameObject* g =
                BuildObject(objects[i], parent, file + ": " + jsonPath + "/" + std::to_string(i), b);
            if (g && parent) b.roots.push_back(g);
        }
    }
    return Finish(b);
}

SceneBuilder::Result SceneBuilder::BuildOne(const Json& object, Transform* parent, const std::string& file,
                                            const std::string& jsonPath) {
    struct Build b;
    World::BeginBatch();
    GameObject* g = BuildObject(object, parent, file + ": " + jsonPath, b);
    if (g && parent) b.roots.push_back(g);
    return Finish(b);
}

SceneBuilder::Result SceneBuilder::LoadSceneFile(const std::string& name) {
    std::string path = Content::PathOf("scenes/" + name + ".json");
    std::string error;
    const Json* cached = Content::ReadJsonCached(path, error);
    if (!cached) return {{}, {error}};
    const Json& j = *cached;
    if (!j.is_object() || !j.contains("objects"))
        return {{}, {path + ": expected {\"name\": ..., \"objects\": [...]}"}};
    return Build(j["objects"], nullptr, path, "/objects");
}

const Json* SceneBuilder::Prefab(const std::string& name, std::string& error) {
    auto& cache = Prefabs();
    auto it = cache.find(name);
    if (it != cache.end()) return it->second.get();
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        error = "bad prefab name \"" + name + "\"";
        return nullptr;
    }
    auto j = std::make_unique<Json>();
    std::string path = Content::PathOf("prefabs/" + name + ".json");
    if (!Content::ReadJson(path, *j, error)) return nullptr;
    if (j->is_object() && j->contains("objects") && (*j)["objects"].is_array() &&
        (*j)["objects"].size() == 1) {
        Json inner = (*j)["objects"][0];
        *j = inner;
    }
    if (!j->is_object()) {
        error = path + ": expected one object";
        return nullptr;
    }
    return (cache[name] = std::move(j)).get();
}

void SceneBuilder::ClearCache() {
    Prefabs().clear();
}

static StaticReset prefabCacheReset("SceneBuilder", &SceneBuilder::ClearCache);

}  // namespace engine
