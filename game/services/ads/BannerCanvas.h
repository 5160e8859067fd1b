#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace lotbreak {

// The persistent overlay that asks for the game's one banner: fixed size, at the top.
class BannerCanvas : public engine::Component {
  public:
    static inline engine::Ref<BannerCanvas> Instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Methods(engine::MethodVisitor& v) override;

    void ShowBanner();
    void SetBanner(bool activeState);

    static void Reset();

  private:
    engine::Seq ShowBannerOnceInitialised();
};

}  // namespace lotbreak
