#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

// A pressable element. Bindings call a method by name (as components describe in Methods) on the
// target object's components, with an optional argument; code may add listeners too.
class Button final : public Component {
  public:
    struct Binding {
        Ref<GameObject> target;  // null: the button's own object
        std::string method;
        std::string arg;  // optional; read as an integer for methods that take one
    };
    bool interactable = true;
    std::vector<Binding> onClick;

    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Presses the button (when interactable and active); false when nothing could be called.
    bool Press();
    // Whether a binding calls the method of that name.
    bool BindsMethod(const std::string& method) const;
    // Calls a method by name on an object's components; false when none describes it.
    static bool CallMethod(GameObject* target, const std::string& method, const std::string& arg);

    void Fields(FieldVisitor& v) override;

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
