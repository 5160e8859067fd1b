#pragma once
#include <SDL.h>

#include "apps/desktop/DrawList.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"

namespace engine {
class GameObject;
class Button;
class Image;
class Text;
}  // namespace engine

namespace lotbreak {

class SpriteAtlas;

// Draws every active UI tree (objects under a Canvas, in sorting order, children after parents)
// from the engine's UI state: images with their sprites, colours and fills; texts; buttons with
// pressed and disabled looks; scroll views clipped to their rectangle; animator states as a gentle
// pulse; UI particle effects such as confetti.
class UiRenderer {
  public:
    explicit UiRenderer(SpriteAtlas& atlas) : atlas_(atlas) {}

    void Draw(DrawList& list, int width, int height);
    // The button the pointer holds down (drawn pressed), or null.
    void SetPressed(engine::Button* button) { pressed_ = button; }

    // Canvas rectangle (reference units, y up) -> window pixels (y down).
    static SDL_FRect ToPixels(const engine::Rect& r, int height);

  private:
    // The turn of an element's parents: window pixels p -> R(angle) p + t (angle clockwise, radians).
    struct Turn {
        float angle = 0, tx = 0, ty = 0;
        bool turned() const { return angle != 0 || tx != 0 || ty != 0; }
        // This turn after a further one by `angle` about the point (qx, qy).
        Turn Then(float angle, float qx, float qy) const;
        SDL_FPoint Apply(float x, float y) const;
    };
    // `disabled`: inside a button that cannot be pressed (drawn greyed); `alpha`: the fade of an
    // element near the edge of its scroll view, passed on to its children.
    void DrawObject(DrawList& list, engine::GameObject* g, float pulse, bool disabled, Turn turn,
                    float alpha = 1);
    void DrawText(DrawList& list, const engine::Text& text, const SDL_FRect& r, bool disabled, float angle,
                  float alpha);
    // Draws a full-screen overlay in the shared look over the whole window; false when `g` is no such
    // overlay.
    bool DrawOverlay(DrawList& list, engine::GameObject* g, const engine::Image& img);
    // How much of an element of the scroll view `view` (window pixels) is drawn: one that the view's
    // top or bottom edge cuts fades out.
    static float EdgeFade(const SDL_FRect& element, const SDL_FRect& view);

    SpriteAtlas& atlas_;
    engine::Button* pressed_ = nullptr;
    int width_ = 0, height_ = 0;
    engine::Rect canvasRect_{};  // the canvas being drawn, in reference units
    // The content of the scroll view being drawn and the view's rectangle (window pixels).
    const engine::RectTransform* fadeContent_ = nullptr;
    SDL_FRect fadeView_{};
    float unit_ = 0.5f;
};

}  // namespace lotbreak
