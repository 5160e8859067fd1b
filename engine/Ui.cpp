// Implementations of the UI components (one registration each).
#include <algorithm>
#include <cstdlib>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/VerticalLayout.h"

namespace engine {

// ---- RectTransform
Rect RectTransform::LayoutRect() const {
    // Without a parent RectTransform, the canvas reference area serves as the parent rectangle.
    Rect parentRect{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    Transform* p = transform()->parent();
    if (p)
        if (auto* prt = p->gameObject()->GetComponent<RectTransform>()) parentRect = prt->CanvasRect();
    float minX = parentRect.x + parentRect.width * anchorMin.x;
    float maxX = parentRect.x + parentRect.width * anchorMax.x;
    float minY = parentRect.y + parentRect.height * anchorMin.y;
    float maxY = parentRect.y + parentRect.height * anchorMax.y;
    // sizeDelta is added to the anchor span: anchors 0 to 1 in a parent 1000 wide with sizeDelta
    // -40 give 960. When both anchors are equal the span is 0 and sizeDelta is the size itself.
    float w = (maxX - minX) + sizeDelta.x;
    float h = (maxY - minY) + sizeDelta.y;
    // The pivot point lands at the pivot's fraction of the anchor span, shifted by
    // anchoredPosition; the corner is then found by stepping back from it.
    float px = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    float py = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

// Applies the local scale around the pivot, which stays in place: x 0, width 100, pivot 0.5 and
// scale 2 give x -50, width 200. Children lay out against this scaled rectangle, since LayoutRect
// asks the parent for its CanvasRect.
Rect RectTransform::CanvasRect() const {
    Rect r = LayoutRect();
    Vec3 s = transform()->localScale();
    if (s.x == 1 && s.y == 1) return r;
    float px = r.x + r.width * pivot.x, py = r.y + r.height * pivot.y;
    float w = r.width * s.x, h = r.height * s.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

void RectTransform::Fields(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
}
ENGINE_REGISTER_COMPONENT(RectTransform);

// ---- Canvas
float Canvas::ScaleFactor() {
    // The smaller ratio makes the whole reference area fit; the offsets in the two conversions
    // below split the leftover space evenly between both sides.
    return std::min(Screen::width / kReferenceWidth, Screen::height / kReferenceHeight);
}
Vec2 Canvas::ScreenToReference(const Vec2& screen) {
    float s = ScaleFactor();
    Vec2 offset((Screen::width - kReferenceWidth * s) / 2, (Screen::height - kReferenceHeight * s) / 2);
    // Exact reverse of ReferenceToScreen, so the offset comes off before the division.
    return (screen - offset) / s;
}
Vec2 Canvas::ReferenceToScreen(const Vec2& reference) {
    float s = ScaleFactor();
    Vec2 offset((Screen::width - kReferenceWidth * s) / 2, (Screen::height - kReferenceHeight * s) / 2);
    return reference * s + offset;
}
ENGINE_REGISTER_COMPONENT(Canvas);

// ---- Image
void Image::Fields(FieldVisitor& v) {
    v.Field("sprite", sprite);
    v.Field("color", color);
    v.Field("fillAmount", fillAmount);
    v.Enum("fillMethod", fillMethod, {"None", "Horizontal", "Vertical", "Radial360"});
    v.Field("raycastTarget", raycastTarget);
    v.Field("preserveAspect", preserveAspect);
}
ENGINE_REGISTER_COMPONENT(Image);

// ---- Text
void Text::Fields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("color", color);
    v.Enum("alignment", alignment,
           {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
            "LowerCenter", "LowerRight"});
    v.Field("bold", bold);
    v.Field("raycastTarget", raycastTarget);
}
ENGINE_REGISTER_COMPONENT(Text);

// ---- Button
namespace {
// Runs the first visited method whose name matches, passing the argument in the form that method
// takes. It keeps references to both strings, so it must not outlive them.
class MethodFinder : public MethodVisitor {
public:
    MethodFinder(const std::string& name, const std::string& arg) : name_(name), arg_(arg) {}
    bool called = false;
    void Method(const char* name, const std::function<void()>& call) override {
        if (!called && name_ == name) {
            called = true;
            call();
        }
    }
    void MethodInt(const char* name, const std::function<void(int)>& call) override {
        if (!called && name_ == name) {
            called = true;
            // Text that doesn't start with a number gives 0.
            call(std::atoi(arg_.c_str()));
        }
    }
    void MethodString(const char* name, const std::function<void(const std::string&)>& call) override {
        if (!called && name_ == name) {
            called = true;
            call(arg_);
        }
    }

private:
    const std::string& name_;
    const std::string& arg_;
};
}  // namespace

// Tries the target's components in order and stops at the first that has the method, so at most
// one is called.
bool Button::CallMethod(GameObject* target, const std::string& method, const std::string& arg) {
    if (!target) return false;
    // A copy of the list, so a called method that adds or removes components can't invalidate the
    // loop.
    auto comps = target->components();
    for (Component* c : comps) {
        if (c->isDestroyed()) continue;
        MethodFinder finder(method, arg);
        c->Methods(finder);
        if (finder.called) return true;
    }
    return false;
}

// Runs the onClick bindings first, then the listeners, and returns true if at least one of them
// ran. A binding whose method isn't found is logged and the rest still run.
bool Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    bool any = false;
    // Copied, like the listeners below, because a handler may change the list while it is being
    // walked.
    auto bindings = onClick;
    for (const auto& b : bindings) {
        // A binding without a target calls the button's own object.
        GameObject* target = b.target ? b.target.get() : gameObject();
        if (CallMethod(target, b.method, b.arg)) any = true;
        else Log::Warning("Button \"" + name() + "\": no method \"" + b.method + "\" on \"" + (target ? target->name : "?") + "\"");
    }
    auto listeners = listeners_;
    for (auto& l : listeners) {
        l();
        any = true;
    }
    return any;
}

bool Button::BindsMethod(const std::string& method) const {
    for (const auto& b : onClick)
        if (b.method == method) return true;
    return false;
}

void Button::Fields(FieldVisitor& v) {
    v.Field("interactable", interactable);
    // The visitor gets the list's size, a way to resize it and a callback for one element, so the
    // same code can list bindings or fill them in.
    v.ObjectList(
        "onClick", [this] { return onClick.size(); }, [this](size_t n) { onClick.resize(n); },
        [this](size_t i, FieldVisitor& e) {
            e.Field("target", onClick[i].target);
            e.Field("method", onClick[i].method);
            e.Field("arg", onClick[i].arg);
        });
}
ENGINE_REGISTER_COMPONENT(Button);

// ---- ScrollRect
float ScrollRect::ScrollableHeight() const {
    auto* view = gameObject()->GetComponent<RectTransform>();
    if (!content || !view) return 0;
    // Content shorter than the view gives 0, which Drag uses to avoid dividing by zero.
    return std::max(0.0f, content->LayoutRect().height - view->LayoutRect().height);
}

void ScrollRect::Drag(float pixels) {
    float h = ScrollableHeight();
    if (h <= 0) return;
    // Position 1 is the top and 0 the bottom. With 400 to scroll, dragging 100 from the top gives
    // 0.75, and Apply then moves the content up by 100.
    verticalNormalizedPosition = std::clamp(verticalNormalizedPosition - pixels / h, 0.0f, 1.0f);
    Apply();
}

void ScrollRect::Apply() {
    if (!content || !vertical) return;
    // Pinned to the parent's top edge before ScrollableHeight is called, because the content's
    // height depends on its anchors.
    content->anchorMin = {content->anchorMin.x, 1};
    content->anchorMax = {content->anchorMax.x, 1};
    content->pivot = {content->pivot.x, 1};
    content->anchoredPosition.y = (1 - std::clamp(verticalNormalizedPosition, 0.0f, 1.0f)) * ScrollableHeight();
}

void ScrollRect::Fields(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("vertical", vertical);
    v.Field("verticalNormalizedPosition", verticalNormalizedPosition);
}
ENGINE_REGISTER_COMPONENT(ScrollRect);

// ---- VerticalLayout
void VerticalLayout::Rebuild() {
    auto* self = gameObject()->GetComponent<RectTransform>();
    std::vector<RectTransform*> items;
    for (Transform* child : transform()->children()) {
        GameObject* g = child->gameObject();
        // Hidden and destroyed children take up no space.
        if (!g->activeSelf() || g->isDestroyed()) continue;
        if (auto* rt = g->GetComponent<RectTransform>()) items.push_back(rt);
    }
    if (reverseArrangement) std::reverse(items.begin(), items.end());
    float cursor = paddingTop;
    for (RectTransform* rt : items) {
        // Equal vertical anchors make sizeDelta.y the item's height, which the cursor relies on.
        rt->anchorMin = {rt->anchorMin.x, 1};
        rt->anchorMax = {rt->anchorMax.x, 1};
        rt->pivot = {rt->pivot.x, 1};
        // y points up, so items go down from the top as negative offsets: paddingTop 10, heights
        // 50 and 50 and spacing 5 place them at -10 and -65.
        rt->anchoredPosition.y = -cursor;
        cursor += rt->sizeDelta.y + spacing;
    }
    // Takes back the gap added after the last item; with no items none was added.
    if (!items.empty()) cursor -= spacing;
    cursor += paddingBottom;
    if (fitContent && self) self->sizeDelta.y = cursor - (self->anchorMax.y - self->anchorMin.y) * 0;
}

void VerticalLayout::Fields(FieldVisitor& v) {
    v.Field("spacing", spacing);
    v.Field("paddingTop", paddingTop);
    v.Field("paddingBottom", paddingBottom);
    v.Field("reverseArrangement", reverseArrangement);
    v.Field("fitContent", fitContent);
}
ENGINE_REGISTER_COMPONENT(VerticalLayout);

// ---- Animator
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    // A parameter that was never set reads as false.
    return it != bools_.end() && it->second;
}

void Animator::Fields(FieldVisitor& v) {
    v.Field("state", state);
    // Passes just the names of the true parameters; names in the list after the visit are set to
    // true.
    std::vector<std::string> on;
    for (auto& [k, b] : bools_)
        if (b) on.push_back(k);
    v.Field("trueParameters", on);
    for (auto& k : on) bools_[k] = true;
}
ENGINE_REGISTER_COMPONENT(Animator);

}  // namespace engine
