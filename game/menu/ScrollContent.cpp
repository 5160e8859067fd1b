/*
 * Reads and writes the content's position, going through the scroll view when there is one.
 */
#include "game/menu/ScrollContent.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ScrollRect.h"

namespace lotbreak {
namespace {
engine::ScrollRect* ViewOf(engine::RectTransform* content) {
    engine::Transform* parent = content->transform()->parent();
    if (!parent) return nullptr;
    auto* view = parent->gameObject()->GetComponent<engine::ScrollRect>();
    // The view counts only if it sits on the direct parent and scrolls this very content.
    return view && view->content.get() == content ? view : nullptr;
}
}  // namespace

float ScrollContent::GetY(const engine::RectTransform* content) {
    return content ? content->anchoredPosition.y : 0;
}

void ScrollContent::SetY(engine::RectTransform* content, float y) {
    if (!content) return;
    engine::ScrollRect* view = ViewOf(content);
    if (!view) {
        content->anchoredPosition.y = y;
        return;
    }
    float range = view->ScrollableHeight();
    // Position 1 is the top: with a range of 400, y 100 gives 0.75 and y 500 is limited to 0. A
    // range of 0 gives 1 and avoids the division.
    view->verticalNormalizedPosition = range > 0 ? 1 - std::clamp(y, 0.0f, range) / range : 1;
    view->Apply();
}

}  // namespace lotbreak
