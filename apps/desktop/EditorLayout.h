#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace lotbreak {

// Where the level editor puts things in a window: a title bar, the lot (the rectangle the level
// scene frames, scaled to fit), the live panel and two rows of buttons, with sizes that follow the
// window so text stays readable on small and tall screens.
class EditorLayout {
  public:
    enum class Action {
        Forward,
        Left,
        Right,
        Reverse,
        Signal,
        Walker,
        Turn,
        Delete,
        Undo,
        Redo,
        Play,
        Save,
        Rename,
    };
    struct Button {
        Action action;
        SDL_FRect rect;
    };

    EditorLayout(int width, int height);

    // Pixels of text and spacing: 1 at 540 x 960.
    float scale() const { return scale_; }
    const SDL_FRect& title() const { return title_; }
    const SDL_FRect& lot() const { return lot_; }
    const SDL_FRect& panel() const { return panel_; }
    const std::vector<Button>& buttons() const { return buttons_; }
    // The button under a window point, or null.
    const Button* ButtonAt(float x, float y) const;

    // Lot point (x, z) <-> window pixels.
    SDL_FPoint ToPixels(glm::dvec2 world) const;
    glm::dvec2 ToWorld(float x, float y) const;
    float unit() const { return unit_; }
    bool InLot(float x, float y) const;

    static constexpr double kFrameHalfX = 7.0, kFrameHalfZ = 9.1;

  private:
    float scale_ = 1;
    SDL_FRect title_{}, lot_{}, panel_{};
    std::vector<Button> buttons_;
    float unit_ = 1;
    SDL_FPoint centre_{0, 0};
};

}  // namespace lotbreak
