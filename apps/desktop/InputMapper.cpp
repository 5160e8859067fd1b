/*
 * Turns mouse, wheel and key events into taps, scrolling and key presses for the engine. A press
 * remembers the scroll view and button under it; moves may turn it into a drag of that scroll
 * view; the release queues a tap if no drag began. Both look-ups walk the canvases in drawing
 * order through Targets, so what is drawn last wins. A visible overlay takes left presses and
 * releases before they reach that path.
 */
#include "apps/desktop/InputMapper.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "apps/desktop/TestAdOverlay.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/World.h"

namespace lotbreak {
namespace {
// The last element in drawing order under the point that takes pointer input, as the engine's tap
// does, and the last scroll view under it; `order` counts elements in drawing order.
struct Hits {
    engine::GameObject* top = nullptr;
    engine::ScrollRect* scroll = nullptr;
    int topOrder = -1, scrollOrder = -1, order = 0;
};

// Visits a parent before its children and overwrites earlier hits, so the values left at the end
// belong to the element drawn last. An inactive object ends the walk for its whole subtree.
void TopTarget(engine::GameObject* g, const engine::Vec2& p, Hits& hits) {
    if (!g->activeInHierarchy() || g->isDestroyed()) return;
    ++hits.order;
    if (auto* rt = g->GetComponent<engine::RectTransform>()) {
        bool inside = rt->CanvasRect().Contains(p);
        bool target = false;
        if (auto* img = g->GetComponent<engine::Image>(); img && img->enabled() && img->raycastTarget)
            target = true;
        if (auto* txt = g->GetComponent<engine::Text>(); txt && txt->enabled() && txt->raycastTarget)
            target = true;
        if (auto* btn = g->GetComponent<engine::Button>(); btn && btn->enabled()) target = true;
        if (inside && target) {
            hits.top = g;
            hits.topOrder = hits.order;
        }
        auto* s = g->GetComponent<engine::ScrollRect>();
        if (s && s->enabled() && inside) {
            hits.scroll = s;
            hits.scrollOrder = hits.order;
        }
        // Children of a scroll view outside its rectangle are clipped away, so they take nothing.
        if (s && s->enabled() && !inside) return;
    }
    // Children are visited even when the point misses this element, since a child's rectangle may
    // reach outside its parent's.
    for (engine::Transform* child : g->transform()->children()) TopTarget(child->gameObject(), p, hits);
}

Hits Targets(const engine::Vec2& screen) {
    engine::Vec2 p = engine::Canvas::ScreenToReference(screen);
    Hits hits;
    for (engine::GameObject* c : engine::Canvas::RootsInDrawingOrder()) TopTarget(c, p, hits);
    return hits;
}
}  // namespace

engine::Vec2 InputMapper::ToScreen(float x, float y, int windowHeight) {
    return engine::Vec2(x, static_cast<float>(windowHeight) - y);
}

engine::ScrollRect* InputMapper::ScrollViewAt(const engine::Vec2& screen) {
    Hits hits = Targets(screen);
    if (!hits.scroll) return nullptr;
    // Reachable unless something drawn over the scroll view (a panel, a popup) takes the pointer.
    bool covered = hits.top && hits.topOrder > hits.scrollOrder && hits.top != hits.scroll->gameObject() &&
                   !hits.top->transform()->IsChildOf(hits.scroll->transform());
    return covered ? nullptr : hits.scroll;
}

engine::Button* InputMapper::ButtonAt(const engine::Vec2& screen) {
    Hits hits = Targets(screen);
    // The hit is often a label or image inside the button, so the search climbs to the nearest
    // enabled button. If that one is not interactable the result is null, and buttons further up
    // are not tried.
    for (engine::Transform* t = hits.top ? hits.top->transform() : nullptr; t; t = t->parent())
        if (auto* b = t->gameObject()->GetComponent<engine::Button>(); b && b->enabled())
            return b->interactable ? b : nullptr;
    return nullptr;
}

std::string InputMapper::KeyName(SDL_Keycode key) {
    // SDL key codes for letters and digits run in sequence, so SDLK_c is 2 past SDLK_a and gives
    // "C".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    switch (key) {
        case SDLK_ESCAPE:
            return "Escape";
        case SDLK_SPACE:
            return "Space";
        case SDLK_RETURN:
            return "Return";
        case SDLK_BACKSPACE:
            return "Backspace";
        default:
            return "";
    }
}

engine::Button* InputMapper::pressedButton() const {
    if (!down_ || dragging_) return nullptr;
    return dynamic_cast<engine::Button*>(button_.GetObject());
}

void InputMapper::Press(float x, float y, int h) {
    down_ = true;
    dragging_ = false;
    start_ = last_ = engine::Vec2(x, y);
    engine::Vec2 screen = ToScreen(x, y, h);
    // Both targets are fixed at the press, so a drag keeps moving the same scroll view after the
    // pointer has left it.
    scroll_.Set(ScrollViewAt(screen));
    button_.Set(ButtonAt(screen));
}

void InputMapper::Move(float x, float y, int) {
    if (!down_) return;
    engine::Vec2 now(x, y);
    // Distance is measured from the press point, and exactly 12 pixels is still a tap. Once set,
    // dragging stays on until the release, even if the pointer returns to its start.
    if (!dragging_ && glm::length(now - start_) > kDragThreshold) dragging_ = true;
    if (dragging_)
        if (auto* s = dynamic_cast<engine::ScrollRect*>(scroll_.GetObject())) {
            // Moving the pointer up (smaller window y) drags the content up.
            float reference = (last_.y - now.y) / engine::Canvas::ScaleFactor();
            s->Drag(reference);
        }
    last_ = now;
}

void InputMapper::Release(float x, float y, int h) {
    if (!down_) return;
    // Runs while the press still counts as down, since Move ignores events otherwise. A jump that
    // shows up only at the release thus becomes a drag and queues no tap.
    Move(x, y, h);
    down_ = false;
    if (!dragging_) engine::Input::QueueTap(ToScreen(x, y, h));
    dragging_ = false;
    scroll_.Set(nullptr);
    button_.Set(nullptr);
}

bool InputMapper::Handle(const SDL_Event& e, int h) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            if (overlay_ && overlay_->Visible()) {
                overlay_->Tap(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                return true;
            }
            Press(static_cast<float>(e.button.x), static_cast<float>(e.button.y), h);
            return true;
        case SDL_MOUSEMOTION:
            if (!down_) return false;
            Move(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), h);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            if (overlay_ && overlay_->Visible()) {
                // Forgets a press begun before the overlay appeared, so its release queues no tap
                // in the game underneath.
                down_ = false;
                return true;
            }
            Release(static_cast<float>(e.button.x), static_cast<float>(e.button.y), h);
            return true;
        case SDL_MOUSEWHEEL:
            if (overlay_ && overlay_->Visible()) return false;
            if (auto* s = ScrollViewAt(
                    ToScreen(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY), h))) {
                // SDL reports a wheel turn away from the user as positive, and a positive Drag
                // moves the content up, so the sign is flipped: one notch up gives -120.
                s->Drag(-e.wheel.preciseY * 120);
                return true;
            }
            return false;
        case SDL_KEYDOWN:
            if (!devKeys_ || e.key.repeat) return false;
            if (std::string name = KeyName(e.key.keysym.sym); !name.empty()) {
                engine::Input::QueueKeyDown(name);
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace lotbreak
