#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace lotbreak {

class Kestrova;

// The game's own privacy panel: accepted once, then Firebase may start. The acceptance is stored.
class PrivacyManager : public engine::Component {
  public:
    static inline engine::Ref<PrivacyManager> Instance;
    static inline bool isConsented = false;
    engine::Ref<Kestrova> kestrova;
    std::string prefKey = "consented-privacy";

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void OnClickAccept();
    void OnClickPrivacyPolicy();

    static void StaticFields(engine::FieldVisitor& v);
    static void Reset();

  private:
    bool activatedOnce_ = false;
};

}  // namespace lotbreak
