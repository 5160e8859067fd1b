#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace lotbreak {

// Shown by the facade when an ad is asked for offline: retry or quit.
class NoInternetDialog : public engine::Component {
  public:
    engine::Ref<engine::GameObject> landscape;
    engine::Ref<engine::GameObject> portrait;

    void OnEnable() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;
    void retry();
    void quite();

  private:
    bool activatedOnce_ = false;
};

}  // namespace lotbreak
