/*
 * Turns anchors, pivot, offset and size into a rectangle in canvas units. LayoutRect asks the
 * parent for its CanvasRect, which calls the parent's own LayoutRect, so a query climbs the
 * hierarchy afresh with nothing cached.
 */
#include "engine/RectTransform.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

namespace engine {

Rect RectTransform::LayoutRect() const {
    Rect parentRect{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    // Only the direct parent is looked at: one without a RectTransform gives the whole reference
    // canvas, not the grandparent's rectangle.
    Transform* p = transform()->parent();
    if (p)
        if (auto* prt = p->gameObject()->GetComponent<RectTransform>()) parentRect = prt->CanvasRect();
    float minX = parentRect.x + parentRect.width * anchorMin.x;
    float maxX = parentRect.x + parentRect.width * anchorMax.x;
    float minY = parentRect.y + parentRect.height * anchorMin.y;
    float maxY = parentRect.y + parentRect.height * anchorMax.y;
    // Size is added to the anchor span: in a parent 200 wide, anchors 0 and 1 with sizeDelta -20
    // give 180.
    float w = (maxX - minX) + sizeDelta.x;
    float h = (maxY - minY) + sizeDelta.y;
    float px = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    float py = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::CanvasRect() const {
    Rect r = LayoutRect();
    Vec3 s = transform()->localScale();
    if (s.x == 1 && s.y == 1) return r;
    // The pivot point stays fixed: x 50, width 100, pivot 0.5 and scale 2 give x 0, width 200.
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

}  // namespace engine
