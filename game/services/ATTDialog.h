#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace lotbreak {

// Tracking notice: shows the layout of the current orientation; its OK button only logs.
class ATTDialog : public engine::Component {
  public:
    engine::Ref<engine::GameObject> portrait;
    engine::Ref<engine::GameObject> landscape;

    void OnEnable() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;
    void OKClicked();

  private:
    bool activatedOnce_ = false;
};

}  // namespace lotbreak
