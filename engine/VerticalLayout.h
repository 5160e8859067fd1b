#pragma once
#include "engine/Component.h"

namespace engine {

// Stacks the active children from the top down (or bottom up when reversed), with spacing; with
// fitContent the element's height grows to hold them.
class VerticalLayout final : public Component {
  public:
    float spacing = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    bool reverseArrangement = false;
    bool fitContent = false;

    void Rebuild();
    void LateUpdate() override { Rebuild(); }
    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
