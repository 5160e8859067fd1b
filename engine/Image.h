#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {

// A picture: a sprite by name (front ends draw it from their atlas), tinted, optionally filled.
class Image final : public Component {
  public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    std::string sprite;
    Color color;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::None;
    bool raycastTarget = true;
    bool preserveAspect = false;

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
