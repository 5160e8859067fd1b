#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace lotbreak {

// Spins the helicopter's rotor about its own axis, flying or not.
class RotateHelicopterFan : public engine::Component {
  public:
    engine::Vec3 direction{0, 1, 0};
    float rotationSpeed = 1000;  // degrees per second

    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace lotbreak
