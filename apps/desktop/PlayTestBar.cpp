/*
 * Puts one button over the running game and turns a click on it into a request that waits until
 * TakeBackRequest collects it. Handle and Draw both get the rectangle from ButtonRect, so the
 * clickable area and the picture agree at any window size.
 */
#include "apps/desktop/PlayTestBar.h"

#include <algorithm>
#include <cmath>

#include "apps/desktop/SpriteAtlas.h"

namespace lotbreak {

SDL_FRect PlayTestBar::ButtonRect(int width, int height) {
    // Centred in the strip at the top that a banner would take; a play-test shows no ads.
    const float s = std::clamp(std::min(width / 540.0f, height / 960.0f), 0.5f, 3.0f);
    // At 540 by 960 the scale is 1 and the button is 170 by 34, with its left edge at 185.
    const float w = 170 * s, h = 34 * s;
    return {(width - w) / 2, 10 * s, w, h};
}

bool PlayTestBar::Handle(const SDL_Event& e, int width, int height) {
    if (e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP) return false;
    const SDL_FRect r = ButtonRect(width, height);
    const SDL_FPoint p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
    const bool inside = SDL_PointInFRect(&p, &r);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        pressed_ = inside;
        return inside;
    }
    // A release belongs to the bar when its press did, even if the pointer has since left the
    // button; that cancels the click and keeps the game from seeing a release without its press.
    const bool mine = pressed_;
    if (pressed_ && inside) back_ = true;
    pressed_ = false;
    return mine;
}

void PlayTestBar::Draw(DrawList& list, int width, int height) {
    const SDL_FRect r = ButtonRect(width, height);
    // Recovers ButtonRect's scale from the height, for the text size.
    const float s = r.h / 34;
    const SDL_Color top = pressed_ ? SDL_Color{40, 46, 62, 235} : SDL_Color{30, 35, 48, 225};
    list.RoundedRect(r.x, r.y, r.w, r.h, r.h / 2, top, top);
    const auto& block =
        atlas_.Text("\u25C0 Back to editor", std::max(6, static_cast<int>(std::lround(15 * s))), true);
    const float x = std::round(r.x + (r.w - block.w) / 2), y = std::round(r.y + (r.h - block.h) / 2);
    for (const auto& piece : block.pieces)
        list.Texture(piece.texture, x + piece.x, y + piece.y, piece.w, piece.h,
                     SDL_Color{240, 244, 250, 255});
}

bool PlayTestBar::TakeBackRequest() {
    const bool r = back_;
    back_ = false;
    return r;
}

}  // namespace lotbreak
