/*
 * Hangs a button below whichever settings panel is open and turns a click on it into a request
 * that waits to be collected. Handle and Draw both get the place from ButtonRect, which works it
 * out afresh from the live panel, so the clickable area follows the picture. Handle sets the
 * request and TakeRequest clears it.
 */
#include "apps/desktop/EditorEntry.h"

#include <algorithm>
#include <cmath>

#include "apps/desktop/SpriteAtlas.h"
#include "apps/desktop/UiRenderer.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

namespace lotbreak {

namespace {
// The settings panels of the level scene and of the menu.
const char* const kPanels[] = {"settingsPanel", "settingsCard"};
}  // namespace

std::optional<SDL_FRect> EditorEntry::ButtonRect(int width, int height) {
    for (const char* name : kPanels) {
        engine::GameObject* g = engine::World::FindByName(name, false);
        if (!g || !g->activeInHierarchy() || g->isDestroyed()) continue;
        auto* rt = g->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        const SDL_FRect panel = UiRenderer::ToPixels(rt->CanvasRect(), height);
        // A 1080 x 1440 window gives min(2, 1.5) = 1.5, so the button is 225 x 66 pixels, 21 below
        // the panel.
        const float s = std::clamp(std::min(width / 540.0f, height / 960.0f), 0.5f, 3.0f);
        const float w = 150 * s, h = 44 * s;
        // Just below the panel, clear of its own buttons.
        return SDL_FRect{panel.x + (panel.w - w) / 2, panel.y + panel.h + 14 * s, w, h};
    }
    return std::nullopt;
}

// A click needs press and release both inside. A release whose press began here returns true even
// if the pointer slid off or the panel closed meanwhile, but then requests nothing.
bool EditorEntry::Handle(const SDL_Event& e, int width, int height) {
    if (e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP) return false;
    const auto r = ButtonRect(width, height);
    const SDL_FPoint p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
    const bool inside = r && SDL_PointInFRect(&p, &*r);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        pressed_ = inside;
        return inside;
    }
    const bool mine = pressed_;
    if (pressed_ && inside) requested_ = true;
    pressed_ = false;
    return mine;
}

void EditorEntry::Draw(DrawList& list, int width, int height) {
    const auto r = ButtonRect(width, height);
    if (!r) return;
    // Recovers the scale from the button's height, 66 / 44 = 1.5 for example.
    const float s = r->h / 44;
    const SDL_Color top = pressed_ ? SDL_Color{50, 100, 200, 255} : SDL_Color{59, 130, 246, 255};
    list.RoundedRect(r->x, r->y, r->w, r->h, 12 * s, top, Shade(top, 0.8f));
    const auto& block =
        atlas_.Text("\u270E Editor", std::max(6, static_cast<int>(std::lround(19 * s))), true);
    // Rounding keeps the centring from adding a fraction of a pixel to the text's position.
    const float x = std::round(r->x + (r->w - block.w) / 2), y = std::round(r->y + (r->h - block.h) / 2);
    for (const auto& piece : block.pieces)
        list.Texture(piece.texture, x + piece.x, y + piece.y, piece.w, piece.h,
                     SDL_Color{255, 255, 255, 255});
}

// Reading clears the request, so several clicks between two calls count as one.
bool EditorEntry::TakeRequest() {
    const bool r = requested_;
    requested_ = false;
    return r;
}

}  // namespace lotbreak
