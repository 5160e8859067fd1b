#pragma once
#include <SDL.h>

#include "apps/desktop/DrawList.h"

namespace lotbreak {

// A screen of the window's own (the level editor, its play-test bar) drawn over the game or instead of
// it; it sees window events before the game does.
class WindowLayer {
  public:
    virtual ~WindowLayer() = default;
    // True when the layer took the event (the game does not see it).
    virtual bool Handle(const SDL_Event& event, int width, int height) = 0;
    virtual void Draw(DrawList& list, int width, int height) = 0;
    // True when the game is not drawn at all beneath the layer.
    virtual bool CoversGame() const = 0;
};

}  // namespace lotbreak
