#pragma once
#include <SDL.h>

// Mouse events as SDL would deliver them, for the window's input tests.
inline SDL_Event MouseEvent(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// A press at (x, y0), four moves to (x, y1) and the release there, each handed to `handle`.
template <class Handle>
void MouseDrag(Handle&& handle, int x, int y0, int y1) {
    handle(MouseEvent(SDL_MOUSEBUTTONDOWN, x, y0));
    for (int i = 1; i <= 4; ++i) handle(MouseEvent(SDL_MOUSEMOTION, x, y0 + (y1 - y0) * i / 4));
    handle(MouseEvent(SDL_MOUSEBUTTONUP, x, y1));
}
