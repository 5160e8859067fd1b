#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "game/services/RateUSManager.h"

namespace lotbreak {

// A star button of the facade's rating dialog; while shown, its tap rates with the star's number.
class EmptyStarModel : public engine::Component {
  public:
    engine::Ref<RateUSManager> manager;
    int currentIndex = 1;  // the star's number, 1 to 5

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void onRateClicked();
};

}  // namespace lotbreak
