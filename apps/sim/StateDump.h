#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace lotbreak {

// The live state as JSON, through each component's own field description.
class StateDump {
  public:
    // The component's fields (references as the target object's name or null).
    static nlohmann::json ComponentFields(engine::Component& component);
    // Name, path, flags and every component with its fields.
    static nlohmann::json Object(engine::GameObject& object);
    // The static fields of a registered class (an empty object when it has none).
    static nlohmann::json Statics(const std::string& className);
    // Scene, frame, stored values, statics of every class and every live object in creation order.
    static nlohmann::json All();
};

}  // namespace lotbreak
