#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/Reflection.h"

namespace engine {

// What the engine knows of a registered class: how to make a component of it, its static fields,
// and its live Instance (for the runner's `Class.F` paths).
struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  // null for a class of statics only
    void (*staticFields)(FieldVisitor&) = nullptr;
    Component* (*instance)() = nullptr;
    bool hasUpdate = true;
    bool hasLateUpdate = true;
};

class TypeRegistry {
  public:
    static void Add(TypeInfo info, std::type_index type);
    static void AddStatics(const std::string& name, void (*staticFields)(FieldVisitor&));
    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* Find(std::type_index type);
    static std::vector<const TypeInfo*> All();
};

template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        TypeInfo info;
        info.name = name;
        info.create = [] { return std::unique_ptr<Component>(new T()); };
        info.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        info.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        if constexpr (requires(FieldVisitor & v) { T::StaticFields(v); })
            info.staticFields = &T::StaticFields;
        if constexpr (requires { T::Instance.get(); })
            info.instance = [] { return static_cast<Component*>(T::Instance.get()); };
        else if constexpr (requires { T::instance.get(); })
            info.instance = [] { return static_cast<Component*>(T::instance.get()); };
        TypeRegistry::Add(std::move(info), std::type_index(typeid(T)));
    }
};

struct StaticsRegistrar {
    StaticsRegistrar(const char* name, void (*staticFields)(FieldVisitor&)) {
        TypeRegistry::AddStatics(name, staticFields);
    }
};

}  // namespace engine

// In a component's .cpp: ENGINE_REGISTER_COMPONENT(GameManager)
#define ENGINE_REGISTER_COMPONENT(T) static ::engine::ComponentRegistrar<T> engineRegistrar_##T(#T)
// For a class of statics that is no component (e.g. the player record): its static fields.
#define ENGINE_REGISTER_STATICS(T) static ::engine::StaticsRegistrar engineStatics_##T(#T, &T::StaticFields)
