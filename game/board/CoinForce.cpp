/*
 * Slides its object in a straight line, frame by frame, once Move has set a direction or the
 * fields start it moving.
 */
#include "game/board/CoinForce.h"

#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace lotbreak {

void CoinForce::Move(const engine::Vec3& givenDirection) {
    moveDirection = givenDirection;
    canMove = true;
}

void CoinForce::Update() {
    if (!canMove) return;
    // The direction is not normalised, so its length scales the speed.
    transform()->Translate(moveDirection * moveSpeed * engine::Time::deltaTime);
}

void CoinForce::Fields(engine::FieldVisitor& v) {
    v.Field("canMove", canMove);
    v.Field("moveDirection", moveDirection);
    v.Field("moveSpeed", moveSpeed);
}

ENGINE_REGISTER_COMPONENT(CoinForce);

}  // namespace lotbreak
