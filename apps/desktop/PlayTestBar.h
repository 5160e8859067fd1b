#pragma once
#include <string>

#include "apps/desktop/WindowLayer.h"

namespace lotbreak {

class SpriteAtlas;

// A small "Back to editor" button over the level scene during a play-test; the game keeps every other
// event.
class PlayTestBar : public WindowLayer {
  public:
    explicit PlayTestBar(SpriteAtlas& atlas) : atlas_(atlas) {}
    bool Handle(const SDL_Event& event, int width, int height) override;
    void Draw(DrawList& list, int width, int height) override;
    bool CoversGame() const override { return false; }

    // True once after the button was pressed (or Back asked for with nothing left to close).
    bool TakeBackRequest();
    void RequestBack() { back_ = true; }
    static SDL_FRect ButtonRect(int width, int height);

  private:
    SpriteAtlas& atlas_;
    bool back_ = false;
    bool pressed_ = false;
};

}  // namespace lotbreak
