#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace lotbreak {

// Picks the layout of the facade's rating dialog each time it is shown.
class RateUsOrientationManager : public engine::Component {
  public:
    engine::Ref<engine::GameObject> LandscapeDialog;
    engine::Ref<engine::GameObject> PortraitDialog;

    void OnEnable() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace lotbreak
