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

// Rewarded video on the network the facade chooses. The caller's completion callback runs once, on
// the main thread, after an ad that earned its reward has closed; the failure callback runs at once
// when nothing is ready.
class RVManager : public engine::Component {
  public:
    static inline engine::Ref<RVManager> Instance;
    std::function<void()> rewardedVideoAdCallbackAction;
    bool rewardedVideoAdisCompleted = false;
    bool rewardedVideoAdClosed = false;
    int32_t retryAttempt = 0;
    double retryDelay = 0;
    std::shared_ptr<sdk::AdMobFullScreenAd> rewardedVideoAd;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    void showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                              std::function<void()> rewardedFailedCallback);
    bool isRewardedVideoAdAvailable();
    void loadRewardedVideoAds();
    void loadAdmobRewardedAds();

    // MAX events.
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const sdk::Max::ErrorInfo& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const sdk::Max::ErrorInfo& error,
                                          const sdk::Max::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const sdk::Max::Reward& reward,
                                         const sdk::Max::AdInfo& adInfo);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void onAdClickedEvent(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);

    static void Reset();

  private:
    void AttachAdmobHandlers(const std::shared_ptr<sdk::AdMobFullScreenAd>& ad);
    void AttachMaxHandlers();
    // Calls the stored completion callback once and forgets it.
    void RunCompletion();
    // Failure callback of the AdMob ad on screen, for a show that fails.
    std::function<void()> pendingFailure_;
};

}  // namespace lotbreak
