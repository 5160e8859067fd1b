/*
 * Declares the MAX side of the app-open ads: the hooks that the shared component calls to load,
 * check and show an ad, plus handlers shaped for MAX's ad events. The shared component decides
 * when a load or show is due, and its per-frame step calls `LoadOpenAds` from there.
 */
#pragma once
#include <string>

#include "engine/Object.h"
#include "game/services/ads/OpenAdsComponent.h"
#include "sdk/Max.h"

namespace lotbreak {

// App-open ads from MAX; when chosen it also starts the networks, MAX first.
class MaxOpenAds : public OpenAdsComponent {
  public:
    static inline engine::Ref<MaxOpenAds> Instance;
    std::string _OpenAdID;
    bool flg_loadOpenAdonStartUpForInterLoading = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    void InternalOpeanAdOnStartup() override;
    void LoadOpenAds() override;
    bool IsOpenAdAvailable() override;
    void showOpenAdInternal() override;

    void HandleAdDidPresentFullScreenContent(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void HandleAdFailedToPresentFullScreenContent(const std::string& adUnitId,
                                                  const sdk::Max::ErrorInfo& error,
                                                  const sdk::Max::AdInfo& adInfo);
    void HandleAdDidDismissFullScreenContent(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void onOpenAdFailed(const std::string& adUnitId, const sdk::Max::ErrorInfo& error);
    void onOpenAdLoaded(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void onClick(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);

    static void Reset();

  protected:
    // `StartUpDecision` calls this in the same step that requests the load, so the mark is already
    // set when `Update` reaches `LoadOpenAds`.
    void MarkStartUpLoad() override { flg_loadOpenAdonStartUpForInterLoading = true; }

  private:
};

}  // namespace lotbreak
