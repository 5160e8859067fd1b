#pragma once
#include <string>
#include <vector>

#include "engine/JsonFields.h"

namespace engine {

class GameObject;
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
    // The parsed root object of content/prefabs/NAME.json (cached), or null with an error.
    static const Json* Prefab(const std::string& name, std::string& error);
    static void ClearCache();
};

}  // namespace engine
