#include <gtest/gtest.h>

#include "apps/desktop/KeyMap.h"

namespace {
using lotbreak::KeyAction;
using lotbreak::KeyMap;

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Pad(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}

TEST(KeyMapTest, KeysAndPadButtonsMapToTheWindowsActions) {
    struct Case {
        const char* what;
        SDL_Event event;
        KeyAction action;
    };
    const std::vector<Case> cases = {
        {"Escape", Key(SDLK_ESCAPE), KeyAction::Back},
        {"Enter", Key(SDLK_RETURN), KeyAction::Confirm},
        {"keypad Enter", Key(SDLK_KP_ENTER), KeyAction::Confirm},
        {"Space", Key(SDLK_SPACE), KeyAction::Confirm},
        {"Alt+Enter", Key(SDLK_RETURN, KMOD_LALT), KeyAction::Fullscreen},
        {"F11", Key(SDLK_F11), KeyAction::Fullscreen},
        {"F12", Key(SDLK_F12), KeyAction::Screenshot},
        {"Print Screen", Key(SDLK_PRINTSCREEN), KeyAction::Screenshot},
        {"Ctrl+Q", Key(SDLK_q, KMOD_RCTRL), KeyAction::Quit},
        {"Q alone", Key(SDLK_q), KeyAction::None},
        {"Tab", Key(SDLK_TAB), KeyAction::Next},
        {"Shift+Tab", Key(SDLK_TAB, KMOD_LSHIFT), KeyAction::Previous},
        {"held arrow repeats", Key(SDLK_DOWN, KMOD_NONE, true), KeyAction::Down},
        {"held Enter does not press again", Key(SDLK_RETURN, KMOD_NONE, true), KeyAction::None},
        {"a development key is the game's", Key(SDLK_t), KeyAction::None},
        {"pad A", Pad(SDL_CONTROLLER_BUTTON_A), KeyAction::Confirm},
        {"pad B", Pad(SDL_CONTROLLER_BUTTON_B), KeyAction::Back},
        {"pad up", Pad(SDL_CONTROLLER_BUTTON_DPAD_UP), KeyAction::Up},
        {"pad right", Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), KeyAction::Right},
        {"pad X", Pad(SDL_CONTROLLER_BUTTON_X), KeyAction::None},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyMap::ActionOf(c.event), c.action) << c.what;
}

}  // namespace
