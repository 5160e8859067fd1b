/*
 * Restacks on every LateUpdate the active children that have a RectTransform, so a child shown,
 * hidden or resized moves the others without a request.
 */
#include "engine/VerticalLayout.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Registry.h"

namespace engine {

void VerticalLayout::Rebuild() {
    auto* self = gameObject()->GetComponent<RectTransform>();
    std::vector<RectTransform*> items;
    for (Transform* child : transform()->children()) {
        GameObject* g = child->gameObject();
        if (!g->activeSelf() || g->isDestroyed()) continue;
        if (auto* rt = g->GetComponent<RectTransform>()) items.push_back(rt);
    }
    if (reverseArrangement) std::reverse(items.begin(), items.end());
    // With paddingTop 10, spacing 5 and heights 20 and 30 the children land at y -10 and -35; the
    // cursor then reads 70 and, less the last spacing, 65 before paddingBottom.
    float cursor = paddingTop;
    for (RectTransform* rt : items) {
        // Both vertical anchors and the pivot at the top make -cursor the distance below the
        // parent's top edge and sizeDelta.y the full height.
        rt->anchorMin = {rt->anchorMin.x, 1};
        rt->anchorMax = {rt->anchorMax.x, 1};
        rt->pivot = {rt->pivot.x, 1};
        rt->anchoredPosition.y = -cursor;
        cursor += rt->sizeDelta.y + spacing;
    }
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

}  // namespace engine
