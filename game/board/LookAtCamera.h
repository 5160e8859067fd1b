#pragma once
#include "engine/Component.h"

namespace lotbreak {

// Turns a flat picture on the board once at start: forward along the world's +z, up towards the
// main camera as far as that allows.
class LookAtCamera : public engine::Component {
  public:
    void Start() override;
};

}  // namespace lotbreak
