#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace engine {

// An object of a scene: name, tag, layer, its own active flag, a transform and its components.
// Objects are created through World (scene loads, Instantiate, Create) and owned by it.
class GameObject : public Object {
  public:
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool isDestroyed() const { return destroyed_; }
    bool isKept() const { return kept_; }

    // Adds a component; Awake and OnEnable run at once when the object is active.
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponentByName(const std::string& typeName);
    // The same for a type already looked up (null, or a class of statics only: nothing is added).
    Component* AddComponentOfType(const TypeInfo* type);

    template <class T>
    T* GetComponent() const {
        for (size_t i = FirstCandidate<T>(); i < components_.size(); ++i)
            if (auto* t = As<T>(components_[i]); t && !components_[i]->isDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    Component* GetComponentByName(const std::string& typeName) const;
    const std::vector<Component*>& components() const { return components_; }

    // The object's path from its root, e.g. "Canvas/failedScreen".
    std::string Path() const;

    // Lookups over live objects (active ones only, as a scene search would).
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  private:
    friend class World;
    friend struct WorldInternals;
    friend class Transform;
    GameObject();
    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    // The transform is always the first component, and it is a T only when T is Transform or one of
    // its bases: other lookups start after it, sparing a failed cast (the costly kind) each.
    template <class T>
    static constexpr size_t FirstCandidate() {
        return std::is_base_of_v<T, Transform> ? 0 : 1;
    }
    // A final class has no subclasses: comparing the exact type answers, and costs far less than a
    // cast that fails.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (size_t i = FirstCandidate<T>(); i < components_.size(); ++i)
            if (auto* t = dynamic_cast<T*>(components_[i]); t && !components_[i]->isDestroyed())
                out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    Transform transform_;
    std::vector<Component*> components_;  // transform first
    std::vector<std::unique_ptr<Component>> owned_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool kept_ = false;
    bool inBatch_ = false;  // created by a load whose Awake calls wait for its end
    int scene_ = 0;
    uint64_t order_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
