/*
 * Turns a normalized scroll position into an offset of the content. Drag changes the position and
 * applies it at once; LateUpdate applies it again, so a position set directly also takes effect.
 */
#include "engine/ScrollRect.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"

namespace engine {

float ScrollRect::ScrollableHeight() const {
    auto* view = gameObject()->GetComponent<RectTransform>();
    if (!content || !view) return 0;
    return std::max(0.0f, content->LayoutRect().height - view->LayoutRect().height);
}

void ScrollRect::Drag(float pixels) {
    float h = ScrollableHeight();
    if (h <= 0) return;
    // With 200 units of scrollable height, a drag of 50 takes the position from 1 to 0.75, and
    // Apply then sets y to 50.
    verticalNormalizedPosition = std::clamp(verticalNormalizedPosition - pixels / h, 0.0f, 1.0f);
    Apply();
}

void ScrollRect::Apply() {
    if (!content || !vertical) return;
    content->anchorMin = {content->anchorMin.x, 1};
    content->anchorMax = {content->anchorMax.x, 1};
    content->pivot = {content->pivot.x, 1};
    content->anchoredPosition.y =
        (1 - std::clamp(verticalNormalizedPosition, 0.0f, 1.0f)) * ScrollableHeight();
}

void ScrollRect::Fields(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("vertical", vertical);
    v.Field("verticalNormalizedPosition", verticalNormalizedPosition);
}
ENGINE_REGISTER_COMPONENT(ScrollRect);

}  // namespace engine
