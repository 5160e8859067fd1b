#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace lotbreak {

// The second tracking notice: the landscape layout only in landscape left.
class CustomATT : public engine::Component {
  public:
    engine::Ref<engine::GameObject> portait;
    engine::Ref<engine::GameObject> landscape;

    void OnEnable() override;
    void Fields(engine::FieldVisitor& v) override;

  private:
    bool activatedOnce_ = false;
};

}  // namespace lotbreak
