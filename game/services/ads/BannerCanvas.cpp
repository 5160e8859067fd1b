#include "game/services/ads/BannerCanvas.h"

#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "game/services/Kestrova.h"

namespace lotbreak {

void BannerCanvas::Awake() {
    engine::World::KeepFirst(Instance, this);
}

void BannerCanvas::Start() {
    if (Instance.get() == this) StartSequence(ShowBannerOnceInitialised());
}

// Asked before initialisation, the banner would come up at the loading screen's bottom position,
// over the level's buttons; asked after it, it is the fixed-size banner at the top.
engine::Seq BannerCanvas::ShowBannerOnceInitialised() {
    co_await engine::WaitUntil([] { return !Kestrova::Instance || Kestrova::Instance->isSDKInitialized(); });
    ShowBanner();
}

void BannerCanvas::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void BannerCanvas::Methods(engine::MethodVisitor& v) {
    v.Method("ShowBanner", [this] { ShowBanner(); });
}

void BannerCanvas::ShowBanner() {
    if (auto* k = Kestrova::Instance.get())
        k->ShowBanner("MainMenu", sdk::AdMob::AdSize::Banner(), sdk::AdMob::AdPosition::Top,
                      sdk::Max::AdViewPosition::TopCenter, true, false);
}

void BannerCanvas::SetBanner(bool activeState) {
    gameObject()->SetActive(activeState);
}

void BannerCanvas::Reset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(BannerCanvas);
static engine::StaticReset bannerCanvasReset("BannerCanvas", &BannerCanvas::Reset);

}  // namespace lotbreak
