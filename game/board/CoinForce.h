#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace lotbreak {

// A coin that slides away once told to move.
class CoinForce : public engine::Component {
  public:
    bool canMove = false;
    engine::Vec3 moveDirection{0, 0, 0};
    float moveSpeed = 5;

    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

    void Move(const engine::Vec3& givenDirection);
};

}  // namespace lotbreak
