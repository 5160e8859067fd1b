/*
 * Holds input from the moment it is queued until Deliver hands it out, all in one shared
 * InputState. A screen tap goes through the UI hit test first and reaches the physics world only
 * when no element takes it. Button presses and object taps are kept as references and looked up
 * again on delivery, so one that no longer gives an object is dropped. Keys are seen by GetKeyDown
 * from Deliver until EndFrame.
 */
#include "engine/Input.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Physics.h"
#include "engine/ProcessState.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/World.h"

namespace engine {
namespace {
struct InputState {
    std::vector<Vec2> taps;
    std::vector<RefBase> presses;
    std::vector<RefBase> objectTaps;
    std::vector<std::string> queuedKeys;
    std::vector<std::string> keysDown;  // this frame's
    bool lastTapHitUI = false;
};
InputState& I() {
    static InputState s;
    return s;
}

// The topmost raycast target under a reference-space point, walking each canvas in drawing order.
void HitTest(GameObject* g, const Vec2& p, GameObject*& top) {
    // An inactive or destroyed object hides its whole subtree. Each later hit overwrites top, so a
    // child wins over its parent and a later sibling over an earlier one. A tap on a button's
    // label may thus give the label, from which ButtonTaking climbs to the button.
    if (!g->activeInHierarchy() || g->isDestroyed()) return;
    auto* rt = g->GetComponent<RectTransform>();
    if (rt) {
        bool target = false;
        if (auto* img = g->GetComponent<Image>(); img && img->enabled() && img->raycastTarget) target = true;
        if (auto* txt = g->GetComponent<Text>(); txt && txt->enabled() && txt->raycastTarget) target = true;
        if (auto* btn = g->GetComponent<Button>(); btn && btn->enabled()) target = true;
        if (target && rt->CanvasRect().Contains(p)) top = g;
        // A scroll view's content outside its rectangle is clipped away on screen, so it takes no tap.
        if (auto* s = g->GetComponent<ScrollRect>(); s && s->enabled() && !rt->CanvasRect().Contains(p))
            return;
    }
    for (Transform* child : g->transform()->children()) HitTest(child->gameObject(), p, top);
}

// Returns true for any element hit, even with no button above it or one that is not interactable:
// the tap is still kept from the world.
bool DeliverUiTap(const Vec2& screen) {
    GameObject* top = Input::UiHitAt(screen);
    if (!top) return false;
    if (Button* b = Input::ButtonTaking(top); b && b->interactable) b->Press();
    return true;
}
}  // namespace

GameObject* Input::UiHitAt(const Vec2& screenPoint) {
    Vec2 p = Canvas::ScreenToReference(screenPoint);
    GameObject* top = nullptr;
    for (GameObject* g : Canvas::RootsInDrawingOrder()) HitTest(g, p, top);
    return top;
}

// A disabled button is passed over and the climb goes on, but one that is merely not interactable
// is returned, and the caller must check that.
Button* Input::ButtonTaking(GameObject* hit) {
    // A press goes to the nearest button at or above the element hit.
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (auto* b = t->gameObject()->GetComponent<Button>(); b && b->enabled()) return b;
    return nullptr;
}

void Input::QueueTap(const Vec2& screenPoint) {
    I().taps.push_back(screenPoint);
}
void Input::QueueButtonPress(Button* button) {
    I().presses.push_back(RefBase(button));
}
void Input::QueueObjectTap(GameObject* object) {
    I().objectTaps.push_back(RefBase(object));
}
void Input::QueueKeyDown(const std::string& key) {
    I().queuedKeys.push_back(key);
}

bool Input::GetKeyDown(std::string_view key) {
    const auto& k = I().keysDown;
    return std::find(k.begin(), k.end(), key) != k.end();
}

bool Input::lastTapHitUI() {
    return I().lastTapHitUI;
}

void Input::Deliver() {
    InputState& s = I();
    s.keysDown.swap(s.queuedKeys);
    s.queuedKeys.clear();
    // Each list is moved out before its loop, so a tap queued by a handler waits for the next
    // Deliver. A press queued while taps are handled still goes out in this call, because presses
    // are taken afterwards.
    auto taps = std::move(s.taps);
    s.taps.clear();
    for (const Vec2& t : taps) {
        s.lastTapHitUI = DeliverUiTap(t);
        if (!s.lastTapHitUI) Physics::TapWorld(t);
    }
    auto presses = std::move(s.presses);
    s.presses.clear();
    for (auto& r : presses)
        if (auto* b = dynamic_cast<Button*>(r.GetObject())) b->Press();
    auto objectTaps = std::move(s.objectTaps);
    s.objectTaps.clear();
    for (auto& r : objectTaps)
        if (auto* g = dynamic_cast<GameObject*>(r.GetObject())) Physics::TapObject(g);
}

void Input::EndFrame() {
    I().keysDown.clear();
}

void Input::Reset() {
    I() = InputState{};
}
static StaticReset inputReset("Input", &Input::Reset);

}  // namespace engine
