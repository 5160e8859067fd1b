/*
 * Translates keyboard, gamepad button and left stick events into the window's actions. ActionOf
 * picks a table by event type and keeps no state. StickAction turns a continuous axis into single
 * steps, using the directions the caller keeps in `held` between events.
 */
#include "apps/desktop/KeyMap.h"

namespace lotbreak {
namespace {
KeyAction FromKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode k = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    // Each KMOD mask covers the left and right key together, so either one counts.
    const bool alt = mod & KMOD_ALT, ctrl = mod & KMOD_CTRL, shift = mod & KMOD_SHIFT;
    // Moving the highlight may repeat while the key is held; nothing else does.
    switch (k) {
        case SDLK_UP:
            return KeyAction::Up;
        case SDLK_DOWN:
            return KeyAction::Down;
        case SDLK_LEFT:
            return KeyAction::Left;
        case SDLK_RIGHT:
            return KeyAction::Right;
        case SDLK_TAB:
            return shift ? KeyAction::Previous : KeyAction::Next;
        default:
            break;
    }
    if (key.repeat) return KeyAction::None;
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyAction::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return alt ? KeyAction::Fullscreen : KeyAction::Confirm;
        case SDLK_SPACE:
            return KeyAction::Confirm;
        case SDLK_F11:
            return KeyAction::Fullscreen;
        case SDLK_F12:
        case SDLK_PRINTSCREEN:
            return KeyAction::Screenshot;
        case SDLK_q:
            // Q without Ctrl gives no action, leaving the plain letter free for other uses.
            return ctrl ? KeyAction::Quit : KeyAction::None;
        default:
            return KeyAction::None;
    }
}

KeyAction FromPad(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyAction::Confirm;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyAction::Back;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyAction::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyAction::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyAction::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyAction::Right;
        default:
            return KeyAction::None;
    }
}
}  // namespace

KeyAction KeyMap::ActionOf(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) return FromKey(e.key);
    if (e.type == SDL_CONTROLLERBUTTONDOWN) return FromPad(e.cbutton.button);
    return KeyAction::None;
}

KeyAction KeyMap::StickAction(const SDL_ControllerAxisEvent& axis, int held[2]) {
    const bool x = axis.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!x && axis.axis != SDL_CONTROLLER_AXIS_LEFTY) return KeyAction::None;
    const int direction = axis.value > kStickThreshold ? 1 : axis.value < -kStickThreshold ? -1 : 0;
    // This refers to the caller's own entry, so the assignment below is what the next event is
    // compared with. The entries need to start at zero.
    int& before = held[x ? 0 : 1];
    // Values 20000 and then 25000 on the x axis give one Right, as the direction stays 1. A fall
    // to 5000 stores 0 without an action, and the next push counts again. A swing straight to
    // -20000 gives Left at once, with no stop in the middle needed.
    if (direction == before) return KeyAction::None;
    before = direction;
    if (direction == 0) return KeyAction::None;
    // The pad's y axis grows downwards.
    if (x) return direction > 0 ? KeyAction::Right : KeyAction::Left;
    return direction > 0 ? KeyAction::Down : KeyAction::Up;
}

}  // namespace lotbreak
