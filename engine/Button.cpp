/*
 * Turns a button press into calls on components by method name. Press goes through the onClick
 * bindings, and CallMethod shows each component of the target a MethodFinder until one has the
 * method; listeners added in code run afterwards.
 */
#include "engine/Button.h"

#include <cstdlib>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace engine {

namespace {
// Compares every method a component offers with the wanted name and calls the first match; called
// then blocks later ones.
class MethodFinder : public MethodVisitor {
  public:
    MethodFinder(const std::string& name, const std::string& arg) : name_(name), arg_(arg) {}
    bool called = false;
    void Method(const char* name, const std::function<void()>& call) override {
        if (!called && name_ == name) {
            called = true;
            call();
        }
    }
    void MethodInt(const char* name, const std::function<void(int)>& call) override {
        if (!called && name_ == name) {
            called = true;
            // Text that is not a number, or is empty, arrives as 0.
            call(std::atoi(arg_.c_str()));
        }
    }
    void MethodString(const char* name, const std::function<void(const std::string&)>& call) override {
        if (!called && name_ == name) {
            called = true;
            call(arg_);
        }
    }

  private:
    // References, so the finder must not outlive the strings given to it; CallMethod keeps it on
    // the stack.
    const std::string& name_;
    const std::string& arg_;
};
}  // namespace

bool Button::CallMethod(GameObject* target, const std::string& method, const std::string& arg) {
    if (!target) return false;
    // A copy, so the loop holds even if a called method changes the object's component list.
    auto comps = target->components();
    for (Component* c : comps) {
        if (c->isDestroyed()) continue;
        MethodFinder finder(method, arg);
        c->Methods(finder);
        if (finder.called) return true;
    }
    return false;
}

bool Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    bool any = false;
    // Copied, as are the listeners below, because a handler may change the button's own lists
    // while they are being walked.
    auto bindings = onClick;
    for (const auto& b : bindings) {
        // A binding without a target means the button's own object.
        GameObject* target = b.target ? b.target.get() : gameObject();
        if (CallMethod(target, b.method, b.arg))
            any = true;
        else
            Log::Warning("Button \"" + name() + "\": no method \"" + b.method + "\" on \"" +
                         (target ? target->name : "?") + "\"");
    }
    auto listeners = listeners_;
    for (auto& l : listeners) {
        l();
        any = true;
    }
    return any;
}

bool Button::BindsMethod(const std::string& method) const {
    for (const auto& b : onClick)
        if (b.method == method) return true;
    return false;
}

void Button::Fields(FieldVisitor& v) {
    v.Field("interactable", interactable);
    // The resize callback lets a loading visitor make room before it fills the entries by index.
    v.ObjectList(
        "onClick", [this] { return onClick.size(); }, [this](size_t n) { onClick.resize(n); },
        [this](size_t i, FieldVisitor& e) {
            e.Field("target", onClick[i].target);
            e.Field("method", onClick[i].method);
            e.Field("arg", onClick[i].arg);
        });
}
ENGINE_REGISTER_COMPONENT(Button);

}  // namespace engine
