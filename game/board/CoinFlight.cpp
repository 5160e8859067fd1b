/*
 * Moves a coin picture from its own place to a target along an eased path. Start measures the
 * whole path once, and Update then sets the position from elapsed time, so a target that moves
 * later is not followed.
 */
#include "game/board/CoinFlight.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace lotbreak {

namespace {
engine::Vec2 Centre(const engine::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}
}  // namespace

void CoinFlight::Start() {
    auto* own = gameObject()->GetComponent<engine::RectTransform>();
    auto* to = target.get();
    // Without both rectangles flying_ stays false and the picture stays put.
    if (!own || !to) return;
    from_ = own->anchoredPosition;
    delta_ = Centre(to->CanvasRect()) + landingOffset - Centre(own->CanvasRect());
    flying_ = true;
}

void CoinFlight::Update() {
    if (!flying_) return;
    auto* own = gameObject()->GetComponent<engine::RectTransform>();
    if (!own) return;
    elapsed_ += engine::Time::deltaTime;
    float t = flightTime > 0 ? std::min(1.0f, elapsed_ / flightTime) : 1.0f;
    // Smoothstep, slow at both ends: a quarter of the time gives 0.0625 * 2.5, about 0.16 of the
    // way.
    float eased = t * t * (3 - 2 * t);
    own->anchoredPosition = from_ + delta_ * eased;
    float scale = 1 - 0.35f * eased;  // a little smaller as it reaches the counter
    own->transform()->SetLocalScale({scale, scale, 1});
}

void CoinFlight::Fields(engine::FieldVisitor& v) {
    v.Field("target", target);
    v.Field("landingOffset", landingOffset);
    v.Field("flightTime", flightTime);
}

ENGINE_REGISTER_COMPONENT(CoinFlight);

}  // namespace lotbreak
