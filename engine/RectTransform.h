#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A rectangle in canvas units (origin bottom left, y up).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(const Vec2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
};

// Placement of a UI element inside its parent's rectangle (the canvas at the top).
class RectTransform final : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // The element's rectangle in canvas reference units, with the transform's scale applied about the pivot.
    Rect CanvasRect() const;
    // The rectangle before scale (what children are laid out in).
    Rect LayoutRect() const;
    Vec2 size() const { return {LayoutRect().width, LayoutRect().height}; }

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
