/*
 * Declares the AdMob variant of OpenAdsComponent, which supplies startup, loading, the
 * availability check and showing through overrides. Loaded ads arrive through a callback and are
 * kept in appOpenAd, one at a time.
 */
#pragma once
#include <memory>

#include "engine/Object.h"
#include "game/services/ads/OpenAdsComponent.h"
#include "sdk/AdMob.h"
#include "sdk/AdMobFullScreenAd.h"

namespace lotbreak {

// App-open ads from AdMob; when chosen it also starts the networks, AdMob first.
class AdmobOpenAds : public OpenAdsComponent {
  public:
    static inline engine::Ref<AdmobOpenAds> Instance;
    // Null until a load succeeds, and again once the ad has closed.
    std::shared_ptr<sdk::AdMobFullScreenAd> appOpenAd;
    sdk::AdMob::AdRequest adRequest;

    void Awake() override;
    void OnDestroy() override;

    void InternalOpeanAdOnStartup() override;
    void LoadOpenAds() override;
    bool IsOpenAdAvailable() override;
    void showOpenAdInternal() override;

    static void Reset();

  protected:
    void MarkStartUpLoad() override { flg_temp = true; }

  private:
    void AttachHandlers(const std::shared_ptr<sdk::AdMobFullScreenAd>& ad);
};

}  // namespace lotbreak
