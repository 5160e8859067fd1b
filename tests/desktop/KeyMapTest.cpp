/*
 * Checks how KeyMap turns SDL key, controller button and stick events into the window's actions.
 * Keys and buttons are judged one event at a time, so the rows of that table are independent.
 * Stick events also depend on an array the caller keeps between calls, so those steps form a
 * sequence and cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include "apps/desktop/KeyMap.h"

namespace {
using lotbreak::KeyAction;
using lotbreak::KeyMap;

// The event is zeroed first, so cases differ in nothing but key, modifiers and repeat flag.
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
    // Neighbouring rows differ in one thing to mark a rule, such as Q with and without Ctrl.
    // Modifier rows set the bit of one side only, so comparing for equality with a mask of both
    // sides would miss them. A repeat passes for an arrow but not for Enter.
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

TEST(KeyMapTest, TheLeftStickMovesOncePerPushLikeTheDPad) {
    auto axis = [](Uint8 which, Sint16 value) {
        SDL_ControllerAxisEvent e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.axis = which;
        e.value = value;
        return e;
    };
    // Memory of the stick between calls, owned by the caller; zeros mean a stick at rest.
    int held[2] = {0, 0};
    const Uint8 x = SDL_CONTROLLER_AXIS_LEFTX, y = SDL_CONTROLLER_AXIS_LEFTY;
    struct Step {
        SDL_ControllerAxisEvent event;
        KeyAction action;
    };
    // After 30000 gives Right, 32000 gives None because that push was already counted. The 0 ends
    // the push, so -20000 can give Left. On the other axis -30000 followed directly by 30000 gives
    // Down: a reversal is a new push even without passing the centre.
    const std::vector<Step> steps = {
        {axis(x, 5000), KeyAction::None},                            // a drift inside the dead zone
        {axis(x, 30000), KeyAction::Right},                          // pushed right
        {axis(x, 32000), KeyAction::None},                           // still held: no second move
        {axis(y, -30000), KeyAction::Up},                            // the other axis on its own
        {axis(x, 0), KeyAction::None},                               // back to the centre
        {axis(x, -20000), KeyAction::Left},                          // and the other way
        {axis(y, 30000), KeyAction::Down},                           // straight from up to down
        {axis(SDL_CONTROLLER_AXIS_RIGHTX, 30000), KeyAction::None},  // the right stick does nothing
    };
    // The array is shared by all steps, so one wrong step can make later ones fail too; read the
    // first failure first.
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(KeyMap::StickAction(steps[i].event, held), steps[i].action) << "step " << i;
}

}  // namespace
