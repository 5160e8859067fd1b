#pragma once
#include "engine/Component.h"
#include "engine/RectTransform.h"

namespace engine {

// A vertical scroll view: `content` moves inside this element's rectangle.
// verticalNormalizedPosition 1 shows the top of the content, 0 its bottom.
class ScrollRect final : public Component {
  public:
    Ref<RectTransform> content;
    bool vertical = true;
    float verticalNormalizedPosition = 1;

    // Scrolls by a drag of `pixels` canvas units (positive drags the content up).
    void Drag(float pixels);
    float ScrollableHeight() const;
    void LateUpdate() override { Apply(); }
    void Apply();
    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
