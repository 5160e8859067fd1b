#pragma once
#include <SDL.h>

namespace lotbreak {

// What a key or gamepad button asks of the window, whatever the screen.
enum class KeyAction {
    None,
    Back,     // Escape, pad B: close the top dialogue, panel or ad, or go back
    Confirm,  // Enter, Space, pad A: press the highlighted or main button
    Up,       // arrows and the pad's D-pad move the highlight
    Down,
    Left,
    Right,
    Next,        // Tab
    Previous,    // Shift+Tab
    Fullscreen,  // F11, Alt+Enter
    Screenshot,  // F12, Print Screen
    Quit,        // Ctrl+Q
};

// The window's keys: a pure map from an SDL event to an action.
class KeyMap {
  public:
    static KeyAction ActionOf(const SDL_Event& event);
    // The left stick pushed past half way moves the highlight once, like a D-pad press; it moves
    // again only after coming back. `held` keeps the stick's direction per axis (x, y) between
    // events.
    static KeyAction StickAction(const SDL_ControllerAxisEvent& axis, int held[2]);
    static constexpr Sint16 kStickThreshold = 16000;
};

}  // namespace lotbreak
