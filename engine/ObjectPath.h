#pragma once
#include <string>

#include "engine/GameObject.h"

namespace engine {

// Finds objects by a script path "A/B/C": A is the first live object named A (World::FindByName),
// each later name the first descendant of the previous object with that name, at any depth, an
// active one before an inactive one. Lists of copies share child names; a path from a uniquely
// named copy reaches each child.
class ObjectPath {
  public:
    // Null when a segment is missing; `error` then names the segment and the object searched.
    static GameObject* Find(const std::string& path, std::string& error);
    // The first descendant (not `root` itself) named `name`, active before inactive; null if none.
    static GameObject* FindDescendant(GameObject* root, const std::string& name);
    static bool IsPath(const std::string& text) { return text.find('/') != std::string::npos; }
};

}  // namespace engine
