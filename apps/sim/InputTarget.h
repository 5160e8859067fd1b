#pragma once
#include <string>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace lotbreak {

// Finds what a script's `click` and `tap` act on.
class InputTarget {
  public:
    // The first active button named `name` (scene objects before kept ones), else the active button
    // bound to the method `name` (an interactable one first); null when there is none.
    static engine::Button* FindButton(const std::string& name);
    static bool InactiveButtonNamed(const std::string& name);
};

}  // namespace lotbreak
