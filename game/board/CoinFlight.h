#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"

namespace lotbreak {

// A reward coin's picture flying from where it appears to the coin counter, landing when the coin is
// credited, so the counter counts each coin as it arrives.
class CoinFlight : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> target;
    engine::Vec2 landingOffset{0, 0};  // where on the target it lands, from the target's centre
    float flightTime = 0.2f;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

  private:
    engine::Vec2 from_{0, 0};
    engine::Vec2 delta_{0, 0};
    float elapsed_ = 0;
    bool flying_ = false;
};

}  // namespace lotbreak
