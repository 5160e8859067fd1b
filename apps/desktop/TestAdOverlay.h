#pragma once
#include <SDL.h>

#include "apps/desktop/DrawList.h"

namespace lotbreak {

class SpriteAtlas;

// What the ad stand-ins put on screen, drawn as clearly marked test ads: a full-screen ad with its
// countdown, a close button and a "learn more" link, and the visible banners where they belong. The
// player's close goes back to the stand-in, which grants a rewarded ad's reward only when it was
// watched to the end.
class TestAdOverlay {
  public:
    explicit TestAdOverlay(SpriteAtlas& atlas) : atlas_(atlas) {}

    // A full-screen ad is on screen (it takes every tap).
    bool Visible() const;
    void Draw(DrawList& list, int width, int height);
    // A tap at window pixels; true when the overlay took it (every tap while an ad is on screen, or a
    // tap on a banner).
    bool Tap(float x, float y);

    // Where the close and learn-more buttons and a banner sit, in window pixels (for tests too).
    SDL_FRect CloseButton() const;
    SDL_FRect LearnMoreButton() const;

  private:
    void DrawFullScreen(DrawList& list);
    void DrawBanners(DrawList& list);
    void Label(DrawList& list, const char* text, float px, float x, float y, SDL_Color color, bool bold,
               int align);  // align: 0 left, 1 centre, 2 right of x
    float U() const;        // pixels per reference unit

    SpriteAtlas& atlas_;
    int width_ = 540, height_ = 960;
};

}  // namespace lotbreak
