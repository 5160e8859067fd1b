#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "sdk/AdMobFullScreenAd.h"

namespace lotbreak {

// AdMob rewarded interstitials. Its object is activated by the facade once remote values switch
// the format on. Outcomes are settled in the next frame step; every close reloads after a delay
// that grows to 64 s.
class AdmobRVInter : public engine::Component {
  public:
    static inline engine::Ref<AdmobRVInter> Instance;
    std::shared_ptr<sdk::AdMobFullScreenAd> _rewardedInterstitialAd;
    int32_t retryAttempt = 0;
    double retryDelay = 0;
    bool adCompleted = false;
    bool adFailed = false;
    bool invokeLoadCall = false;
    bool adRewarded = false;
    std::function<void()> rvCompletedCallBack;
    std::function<void()> rvFailedCallBack;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    void showAdmobRVInter(const std::string& placeHolderName, std::function<void()> rewardedAdCompleted,
                          std::function<void()> rewardedFailedCallback);
    bool isRewardedIntertitialAvailable();
    void loadAdmobRVInter();
    void invokeLoadAd();

    static void Reset();

  private:
    void AttachHandlers(const std::shared_ptr<sdk::AdMobFullScreenAd>& ad);
    void DropAd();
};

}  // namespace lotbreak
