#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/JsonFields.h"

namespace engine {

class GameObject;
class SceneTemplate;
class Transform;

// Builds objects from the scene schema:
//   {"name", "tag", "layer", "active", "transform": {"position", "rotation" (Euler degrees), "scale"},
//    "components": [{"type": "Image", "fields": {...}}], "children": [...]}
// or a prefab use: {"prefab": "Car", "name", "active", "transform", "fields": {"Vehicle": {...}},
//    "components": [...extra], "children": [...extra]}.
// or an include: {"include": "GameUI"} puts the objects of content/scenes/GameUI.json at that place.
// Any component's fields may hold "enabled": false to start it switched off.
// Every object is created and every field applied before any Awake; references resolve across the
// whole load (absolute "/Root/child" within the scene, relative "./child" or "../x" to the object).
// Scene files and prefabs are compiled into templates once and built from them after; an edited scene
// or included file is compiled anew.
class SceneBuilder {
  public:
    struct Result {
        std::vector<GameObject*> roots;
        std::vector<std::string> errors;
        bool ok() const { return errors.empty(); }
    };
    // `file` names the source in messages; `jsonPath` is where `objects` sits in it ("/objects").
    static Result Build(const Json& objects, Transform* parent, const std::string& file,
                        const std::string& jsonPath);
    static Result BuildOne(const Json& object, Transform* parent, const std::string& file,
                           const std::string& jsonPath);
    // Loads content/scenes/NAME.json; the objects are created in the world's active scene.
    static Result LoadSceneFile(const std::string& name);
    // Builds content/prefabs/NAME.json under `parent`.
    static Result LoadPrefab(const std::string& name, Transform* parent);
    // The parsed root object of content/prefabs/NAME.json (cached), or null with an error.
    static const Json* Prefab(const std::string& name, std::string& error);
    // The prefab's object compiled at nesting depth 1 (kept), or null: with an error when the prefab
    // cannot be read, without one when it cannot be kept (a prefab that uses itself).
    static std::shared_ptr<SceneTemplate> PrefabTemplate(const std::string& name, std::string& error);
    static void ClearCache();
};

}  // namespace engine
