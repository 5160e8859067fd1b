/*
 * Lists the active root canvases for drawing and maps points between screen pixels and reference
 * units. The two mappings share one scale and one centring offset, so each undoes the other while
 * the screen size stays the same.
 */
#include "engine/Canvas.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

std::vector<GameObject*> Canvas::RootsInDrawingOrder() {
    std::vector<std::pair<int, GameObject*>> canvases;
    for (GameObject* g : World::Objects())
        if (auto* c = g->GetComponent<Canvas>();
            c && g->activeInHierarchy() && !g->isDestroyed() && !g->transform()->parent())
            canvases.emplace_back(c->sortingOrder, g);
    // Stability matters: canvases with equal sorting order keep their order from World::Objects().
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<GameObject*> out;
    out.reserve(canvases.size());
    for (auto& [order, g] : canvases) out.push_back(g);
    return out;
}

float Canvas::ScaleFactor() {
    // The smaller ratio lets the whole reference fit. A 1080 x 2400 screen gives min(1, 1.25) = 1,
    // leaving 240 pixels above and below.
    return std::min(Screen::width / kReferenceWidth, Screen::height / kReferenceHeight);
}
Vec2 Canvas::ScreenToReference(const Vec2& screen) {
    float s = ScaleFactor();
    Vec2 offset((Screen::width - kReferenceWidth * s) / 2, (Screen::height - kReferenceHeight * s) / 2);
    return (screen - offset) / s;
}
Vec2 Canvas::ReferenceToScreen(const Vec2& reference) {
    float s = ScaleFactor();
    Vec2 offset((Screen::width - kReferenceWidth * s) / 2, (Screen::height - kReferenceHeight * s) / 2);
    return reference * s + offset;
}
ENGINE_REGISTER_COMPONENT(Canvas);

}  // namespace engine
