/*
 * Builds game objects and keeps their component list, their active state and the lookups by name,
 * path or tag. components_ holds plain pointers with the transform first, while owned_ keeps the
 * attached components alive. Components come in through Attach, which tells World; changes of
 * active state run down the tree through UpdateActiveInHierarchy, which tells World too.
 */
#include "engine/GameObject.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"

namespace engine {

// The transform is a member, so it skips Attach and is not in owned_; its back pointer and its
// awoken and started flags are set here instead.
GameObject::GameObject() {
    transform_.gameObject_ = this;
    transform_.awoken_ = true;
    transform_.started_ = true;
    components_.push_back(&transform_);
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    owned_.push_back(std::move(component));
    components_.push_back(c);
    // World is told last: Awake may run inside this call, and by then the component must know its
    // object and be found by lookups.
    World::OnComponentAttached(c);
}

Component* GameObject::AddComponentByName(const std::string& typeName) {
    return AddComponentOfType(TypeRegistry::Find(typeName));
}

Component* GameObject::AddComponentOfType(const TypeInfo* info) {
    if (!info || !info->create) return nullptr;
    auto c = info->create();
    Component* raw = c.get();
    raw->type_ = info;
    Attach(std::move(c));
    return raw;
}

Component* GameObject::GetComponentByName(const std::string& typeName) const {
    for (Component* c : components_)
        if (!c->isDestroyed() && c->TypeName() == typeName) return c;
    return nullptr;
}

// Under an inactive parent only activeSelf_ changes; the object takes effect once the parent is
// switched on.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    // An unchanged state ends the walk here: a child whose own flag is off stays inactive when its
    // parent is switched on, and so does everything below it.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now)
        World::Activate(this);
    else
        World::Deactivate(this);
    for (Transform* child : transform_.children()) child->gameObject()->UpdateActiveInHierarchy(now);
}

std::string GameObject::Path() const {
    std::string path = name;
    for (Transform* p = transform_.parent(); p; p = p->parent()) path = p->gameObject()->name + "/" + path;
    return path;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    // For "/Canvas/panel/title" the search starts at 1 and finds the slash at 7, giving the root
    // "Canvas" and the rest "panel/title". If one root of that name has no active match, the next
    // is tried.
    size_t slash = nameOrPath.find('/', nameOrPath[0] == '/' ? 1 : 0);
    if (slash == std::string::npos) {
        std::string n = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
        for (GameObject* g : World::Objects())
            if (!g->destroyed_ && g->activeInHierarchy_ && g->name == n) return g;
        return nullptr;
    }
    std::string rootName =
        nameOrPath.substr(nameOrPath[0] == '/' ? 1 : 0, slash - (nameOrPath[0] == '/' ? 1 : 0));
    std::string rest = nameOrPath.substr(slash + 1);
    for (GameObject* g : World::Objects()) {
        if (g->destroyed_ || g->transform_.parent() || g->name != rootName) continue;
        Transform* t = g->transform_.Find(rest);
        if (t && t->gameObject()->activeInHierarchy_) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (GameObject* g : World::Objects())
        if (!g->destroyed_ && g->activeInHierarchy_ && g->tag == tag) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* g : World::Objects())
        if (!g->destroyed_ && g->activeInHierarchy_ && g->tag == tag) out.push_back(g);
    return out;
}

Component* PickComponentOf(GameObject* object, bool (*accepts)(Object*)) {
    if (!object) return nullptr;
    for (Component* c : object->components())
        if (!c->isDestroyed() && accepts(c)) return c;
    return nullptr;
}

}  // namespace engine
