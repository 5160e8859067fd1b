#pragma once
#include <SDL.h>

#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Button;
class ScrollRect;
}  // namespace engine

namespace lotbreak {

class TestAdOverlay;

// Turns window events into engine input: a press and release that stays put is a tap (queued at the
// screen point, y flipped to the bottom-left origin); a press that moves drags the scroll view under
// it. Keys reach the game only in development mode. A test ad on screen takes every tap.
class InputMapper {
  public:
    explicit InputMapper(bool devKeys) : devKeys_(devKeys) {}
    void SetOverlay(TestAdOverlay* overlay) { overlay_ = overlay; }

    // True when the event was input (the window may want to redraw).
    bool Handle(const SDL_Event& event, int windowHeight);
    // The button held down right now, drawn pressed.
    engine::Button* pressedButton() const;

    // Window pixel (origin top left) -> screen point (origin bottom left).
    static engine::Vec2 ToScreen(float x, float y, int windowHeight);
    // The topmost active scroll view / interactable button under a screen point, or null.
    static engine::ScrollRect* ScrollViewAt(const engine::Vec2& screen);
    static engine::Button* ButtonAt(const engine::Vec2& screen);
    // The engine's name of a key ("T", "Escape", ...), empty for keys the game has no name for.
    static std::string KeyName(SDL_Keycode key);

    // Pointer movement (window pixels) beyond which a press is a drag, not a tap.
    static constexpr float kDragThreshold = 12;

  private:
    void Press(float x, float y, int h);
    void Move(float x, float y, int h);
    void Release(float x, float y, int h);

    bool devKeys_;
    TestAdOverlay* overlay_ = nullptr;
    bool down_ = false;
    bool dragging_ = false;
    engine::Vec2 start_{0}, last_{0};
    engine::RefBase scroll_;
    engine::RefBase button_;
};

}  // namespace lotbreak
