#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "sdk/AdMob.h"
#include "sdk/AdMobFullScreenAd.h"
#include "sdk/Max.h"

namespace lotbreak {

// Loads and shows interstitials on the network the facade chooses and keeps one ready. Moves the
// shared last-ad time and the app-open pause, and reports the ad events.
class InterestitialsManager : public engine::Component {
  public:
    static inline engine::Ref<InterestitialsManager> Instance;
    std::function<void()> InterAdClosedCallBack;
    int32_t retryAttempt = 0;
    std::shared_ptr<sdk::AdMobFullScreenAd> AdmobInterestitialAd;
    bool interAdClosed = false;
    double retryDelay = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    // True when an ad went on screen. A given callback replaces the stored one, even when refused.
    bool ShowInterestitial(std::function<void()> InterestitialAdClosedEvent);
    bool isInterestitialReadyToShow();
    void loadInterestitials();
    void loadAdmobInterAd();

    // MAX events.
    void MaxOnInterstitialLoadedEvent(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void MaxOnInterstitialLoadFailedEvent(const std::string& adUnitId, const sdk::Max::ErrorInfo& error);
    void MaxOnInterstitialDisplayedEvent(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void MaxOnInterstitialClickedEvent(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void MaxOnInterstitialHiddenEvent(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void MaxOnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId,
                                                 const sdk::Max::ErrorInfo& error,
                                                 const sdk::Max::AdInfo& adInfo);
    void MaxOnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);

    static void Reset();

  private:
    void AttachAdmobHandlers(const std::shared_ptr<sdk::AdMobFullScreenAd>& ad);
    void AttachMaxHandlers();
};

}  // namespace lotbreak
