/*
 * Finds objects by name or by a slash-separated path. The first name is looked up in the whole
 * world, and each later one among the descendants, at any depth, of the object found before it.
 * Each step keeps its first match and does not go back to try another.
 */
#include "engine/ObjectPath.h"

#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {
namespace {
// Depth first: a child's whole subtree is searched before its next sibling. With activeOnly an
// inactive child cannot match, but its children are still visited.
GameObject* Search(GameObject* object, const std::string& name, bool activeOnly) {
    for (Transform* t : object->transform()->children()) {
        GameObject* child = t->gameObject();
        if (child->isDestroyed()) continue;
        if (child->name == name && (!activeOnly || child->activeInHierarchy())) return child;
        if (GameObject* found = Search(child, name, activeOnly)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* ObjectPath::FindDescendant(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    // An active match deep in the tree wins over an inactive one nearer the root.
    if (GameObject* active = Search(root, name, true)) return active;
    return Search(root, name, false);
}

GameObject* ObjectPath::Find(const std::string& path, std::string& error) {
    size_t start = 0;
    size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    if (first.empty()) {
        error = "malformed object path \"" + path + "\" (a name before every /)";
        return nullptr;
    }
    GameObject* object = World::FindByName(first);
    if (!object) {
        error = "no object named \"" + first + "\"";
        return nullptr;
    }
    while (slash != std::string::npos) {
        start = slash + 1;
        slash = path.find('/', start);
        // For "A/B/C" the first round has start 2 and slash 3, giving "B"; the last finds no slash
        // and takes the rest.
        const std::string name = path.substr(start, slash == std::string::npos ? slash : slash - start);
        if (name.empty()) {
            error = "malformed object path \"" + path + "\" (an empty name between slashes)";
            return nullptr;
        }
        GameObject* child = FindDescendant(object, name);
        if (!child) {
            error = "no object named \"" + name + "\" under \"" + path.substr(0, start - 1) + "\"";
            return nullptr;
        }
        object = child;
    }
    return object;
}

}  // namespace engine
