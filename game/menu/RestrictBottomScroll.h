#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"

namespace lotbreak {

// Keeps a scroll view from being pulled past the bottom end it showed on its first frame.
class RestrictBottomScroll : public engine::Component {
  public:
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> content;
    float initialY = 0;
    bool initialYSet = false;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace lotbreak
