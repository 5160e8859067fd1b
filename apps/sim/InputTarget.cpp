/*
 * Finds the buttons a script names and the screen point where a finger would touch a button or
 * object. The two blocker functions run their checks in order and return the first obstacle as
 * text for a message, or an empty string when the touch would land. They also hand back the point
 * in screen pixels. Button lookup considers active buttons only; a separate query tells whether an
 * inactive one has the name.
 */
#include "apps/sim/InputTarget.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace lotbreak {
namespace {
// Scene objects before kept ones, each in creation order.
std::vector<engine::Button*> ButtonsThatAre(bool active) {
    std::vector<engine::Button*> out;
    for (int kept = 0; kept < 2; ++kept)
        for (engine::GameObject* g : engine::World::Objects()) {
            // The outer loop's pass number selects scene objects first and kept ones second.
            // Destroyed objects are skipped before their components are touched.
            if (g->isDestroyed() || g->isKept() != (kept == 1)) continue;
            auto* b = g->GetComponent<engine::Button>();
            // Asking for inactive buttons also returns those whose component is disabled, because
            // both conditions feed isActiveAndEnabled.
            if (b && b->isActiveAndEnabled() == active) out.push_back(b);
        }
    return out;
}
std::string PointText(const engine::Vec2& p) {
    std::ostringstream text;
    text << "(" << std::lround(p.x) << ", " << std::lround(p.y) << ")";
    return text.str();
}

// The edges count as on screen: at a width of 1080, x = 1080 passes and 1081 does not.
bool OnScreen(const engine::Vec2& p) {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(engine::Screen::width) &&
           p.y <= static_cast<float>(engine::Screen::height);
}

// The scroll view above `object` whose visible rectangle leaves out the reference-space point.
engine::GameObject* ClippingScrollView(engine::GameObject& object, const engine::Vec2& reference) {
    // The walk starts at the parent, so a scroll view on the object itself is not considered, and
    // the nearest clipping ancestor is returned.
    for (engine::Transform* t = object.transform()->parent(); t; t = t->parent()) {
        engine::GameObject* g = t->gameObject();
        auto* scroll = g->GetComponent<engine::ScrollRect>();
        auto* rt = g->GetComponent<engine::RectTransform>();
        if (scroll && scroll->enabled() && rt && !rt->CanvasRect().Contains(reference)) return g;
    }
    return nullptr;
}

std::string Covered(engine::GameObject& top) {
    return "covered by \"" + top.name + "\" (" + top.Path() + ")";
}
}  // namespace

// The checks go from geometry to hit test so that the message names the most specific cause. The
// point is filled in before the first check that uses it, but stays untouched when there is no
// RectTransform.
std::string InputTarget::ClickBlocker(engine::Button& button, engine::Vec2& point) {
    auto* rt = button.gameObject()->GetComponent<engine::RectTransform>();
    if (!rt) return "the button has no RectTransform, so it is nowhere on screen";
    const engine::Vec2 centre = rt->CanvasRect().center();
    point = engine::Canvas::ReferenceToScreen(centre);
    if (!OnScreen(point)) return "its centre " + PointText(point) + " is off the screen";
    // This test needs the centre in reference space, not the converted screen point, because it is
    // compared with the scroll view's CanvasRect.
    if (engine::GameObject* scroll = ClippingScrollView(*button.gameObject(), centre))
        return "it is scrolled out of view of \"" + scroll->name + "\"";
    engine::GameObject* top = engine::Input::UiHitAt(point);
    // The object hit need not be the button's own; what counts is that ButtonTaking resolves the
    // hit to this button.
    if (top && engine::Input::ButtonTaking(top) == &button) return "";
    if (!top) return "nothing takes a tap at its centre " + PointText(point);
    return Covered(*top);
}

std::string InputTarget::TapBlocker(engine::GameObject& object, engine::Vec2& point) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return "there is no main camera, so nothing shows it on screen";
    engine::Vec3 world = object.transform()->position();
    // With a box collider the finger aims at the middle of its world bounds instead of the
    // object's position: bounds from 2 to 6 on an axis give 4.
    if (auto* box = object.GetComponent<engine::BoxCollider>()) {
        engine::Vec3 min, max;
        box->WorldBounds(min, max);
        world = (min + max) * 0.5f;
    }
    const engine::Vec3 screen = camera->WorldToScreenPoint(world);
    point = {screen.x, screen.y};
    // A negative depth lies behind the camera, where the projected x and y could still fall inside
    // the screen.
    if (screen.z < 0 || !OnScreen(point)) return "it is off the screen at " + PointText(point);
    if (engine::GameObject* top = engine::Input::UiHitAt(point)) return Covered(*top);
    return "";
}

// A name match wins outright: buttons bound to a method of that name are looked at only when no
// active button's object has the name.
std::vector<engine::Button*> InputTarget::Buttons(const std::string& name) {
    const std::vector<engine::Button*> active = ButtonsThatAre(true);
    std::vector<engine::Button*> named, bound;
    for (engine::Button* b : active)
        if (b->gameObject()->name == name) named.push_back(b);
    if (!named.empty()) return named;
    for (engine::Button* b : active)
        if (b->BindsMethod(name)) bound.push_back(b);
    // The partition is stable, so creation order survives within the interactable and the
    // non-interactable group.
    std::stable_partition(bound.begin(), bound.end(), [](engine::Button* b) { return b->interactable; });
    return bound;
}

bool InputTarget::InactiveButtonNamed(const std::string& name) {
    for (engine::Button* b : ButtonsThatAre(false))
        if (b->gameObject()->name == name) return true;
    return false;
}

}  // namespace lotbreak
