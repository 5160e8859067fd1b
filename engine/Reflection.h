#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class GameObject;
class Component;

// What a reference field accepts: an object, or a component of a given type on an object.
struct RefTarget {
    bool isGameObject = true;
    // Picks the component of the wanted type on an object (null when it has none).
    Component* (*pick)(GameObject*) = nullptr;
    // Whether an object already resolved is of the wanted type.
    bool (*accepts)(Object*) = nullptr;
};

// The first component of `object` that `accepts` takes (defined with the object model).
Component* PickComponentOf(GameObject* object, bool (*accepts)(Object*));

template <class T>
RefTarget RefTargetOf() {
    if constexpr (std::is_same_v<T, GameObject>) {
        return {true, nullptr, [](Object* o) { return dynamic_cast<GameObject*>(o) != nullptr; }};
    } else {
        return {false,
                [](GameObject* g) {
                    return PickComponentOf(g, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
                },
                [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }};
    }
}

// A name from content (a prefab to copy), e.g. the coin a car spawns.
struct PrefabRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

// Access to a list of references without knowing the element type.
struct RefListAccess {
    void* list;
    size_t (*size)(void*);
    void (*resize)(void*, size_t);
    RefBase& (*at)(void*, size_t);
};

// Describes a component's fields once; the same description loads content, dumps state and copies
// objects. Field names are the class's own member names.
class FieldVisitor {
  public:
    // Every kind of field is ignored unless a visitor takes it, so a visitor that looks for only some
    // (references, numbers) overrides only those.
    virtual ~FieldVisitor() = default;
    virtual void Field(const char*, int&) {}
    virtual void Field(const char*, int64_t&) {}
    virtual void Field(const char*, float&) {}
    virtual void Field(const char*, double&) {}
    virtual void Field(const char*, bool&) {}
    virtual void Field(const char*, std::string&) {}
    virtual void Field(const char*, Vec2&) {}
    virtual void Field(const char*, Vec3&) {}
    virtual void Field(const char*, Quat&) {}
    virtual void Field(const char*, Color&) {}
    virtual void Field(const char*, PrefabRef&) {}
    virtual void Field(const char*, std::vector<int>&) {}
    virtual void Field(const char*, std::vector<float>&) {}
    virtual void Field(const char*, std::vector<std::string>&) {}
    virtual void Field(const char*, std::vector<Vec3>&) {}
    virtual void EnumField(const char*, int&, const std::vector<std::string>&) {}
    virtual void RefField(const char*, RefBase&, const RefTarget&) {}
    virtual void RefListField(const char*, const RefListAccess&, const RefTarget&) {}
    // A list of small records (e.g. a button's bindings); `element` describes element i's fields.
    virtual void ObjectList(const char*, const std::function<size_t()>&, const std::function<void(size_t)>&,
                            const std::function<void(size_t, FieldVisitor&)>&) {}

    template <class T>
    void Field(const char* name, Ref<T>& ref) {
        RefField(name, ref, RefTargetOf<T>());
    }
    template <class T>
    void Field(const char* name, std::vector<Ref<T>>& refs) {
        RefListAccess access{
            &refs, [](void* l) { return static_cast<std::vector<Ref<T>>*>(l)->size(); },
            [](void* l, size_t n) { static_cast<std::vector<Ref<T>>*>(l)->resize(n); },
            [](void* l, size_t i) -> RefBase& { return (*static_cast<std::vector<Ref<T>>*>(l))[i]; }};
        RefListField(name, access, RefTargetOf<T>());
    }
    // Enumerations are read and written by value name; `names` lists them in value order.
    template <class E>
    void Enum(const char* name, E& value, const std::vector<std::string>& names) {
        int v = static_cast<int>(value);
        EnumField(name, v, names);
        value = static_cast<E>(v);
    }
};

// Names the operations a button may call, with an optional int or string argument.
class MethodVisitor {
  public:
    virtual ~MethodVisitor() = default;
    virtual void Method(const char* name, const std::function<void()>& call) = 0;
    virtual void MethodInt(const char* name, const std::function<void(int)>& call) = 0;
    virtual void MethodString(const char* name, const std::function<void(const std::string&)>& call) = 0;
};

}  // namespace engine
