#pragma once
#include <optional>

#include "apps/desktop/WindowLayer.h"

namespace lotbreak {

class SpriteAtlas;

// With development keys: an "Editor" button under the settings panel while it is open (the level
// screen's or the menu's), which opens the level editor.
class EditorEntry : public WindowLayer {
  public:
    explicit EditorEntry(SpriteAtlas& atlas) : atlas_(atlas) {}
    bool Handle(const SDL_Event& event, int width, int height) override;
    void Draw(DrawList& list, int width, int height) override;
    bool CoversGame() const override { return false; }
    // True once after the button was pressed.
    bool TakeRequest();
    // Where the button stands now, if a settings panel is open.
    static std::optional<SDL_FRect> ButtonRect(int width, int height);

  private:
    SpriteAtlas& atlas_;
    bool requested_ = false;
    bool pressed_ = false;
};

}  // namespace lotbreak
