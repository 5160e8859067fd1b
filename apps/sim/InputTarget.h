#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace lotbreak {

// Finds what a script's `click` and `tap` act on, and where a finger would touch it: a click at the
// button's centre through the UI's hit test, a tap at the object's point on screen.
class InputTarget {
  public:
    // The active buttons named `name` (scene objects before kept ones, each in creation order), else
    // the active buttons bound to the method `name` (interactable ones first).
    static std::vector<engine::Button*> Buttons(const std::string& name);
    static bool InactiveButtonNamed(const std::string& name);

    // Why a finger at the button's centre would not press it ("" when it would); `point` is that
    // centre in screen pixels.
    static std::string ClickBlocker(engine::Button& button, engine::Vec2& point);
    // Why a finger at the object's point on screen would not reach it: off the screen, or under a UI
    // element that takes input ("" when it would reach it).
    static std::string TapBlocker(engine::GameObject& object, engine::Vec2& point);
};

}  // namespace lotbreak
