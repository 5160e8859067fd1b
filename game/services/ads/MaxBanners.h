/*
 * Declares the component that requests MAX banners and medium rectangles and receives their
 * events. Show and hide calls start the work, the handlers finish it when MAX answers, and both
 * sides meet in the facade's flags and the fields kept here.
 */
#pragma once
#include <optional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "sdk/Max.h"

namespace lotbreak {

// Standard banners and medium rectangles from MAX. A standard banner asked for before the facade is
// initialised is remembered and shown by the initialisation.
class MaxBanners : public engine::Component {
  public:
    static inline engine::Ref<MaxBanners> Instance;
    // Both positions record the last request, even one that was turned away because the facade was
    // not initialised.
    sdk::Max::AdViewPosition CurrentSimpleBannerPosition = sdk::Max::AdViewPosition::TopCenter;
    sdk::Max::AdViewPosition CurrentBigBannerPosition = sdk::Max::AdViewPosition::BottomLeft;
    bool CurrentBannerTypeIsAdaptive = false;
    // Last canBannerBeAdaptive passed to ShowBanner; true has an effect only if the facade's
    // isBannerAdaptive is true as well.
    bool isBannerOverridden = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    void ShowBanner(sdk::Max::AdViewPosition bannerPosition, bool canBannerBeAdaptive);
    void hideBanner();
    void showBigBanner(sdk::Max::AdViewPosition bigBannerPosition);
    void hideBigBanner();

    void SimpleHandleOnAdLoaded(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void SimpleHandleOnAdFailedToLoad(const std::string& adUnitId, const sdk::Max::ErrorInfo& error);
    void OnAdRevenuePaidEventBanner(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void onBannerClicked(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void BigHandleOnAdLoaded(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void BigHandleOnAdFailedToLoad(const std::string& adUnitId, const sdk::Max::ErrorInfo& error);
    void OnAdRevenuePaidEventBigBanner(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);
    void onBigBannerClicked(const std::string& adUnitId, const sdk::Max::AdInfo& adInfo);

    // MAX has started: a banner asked for before then goes up now.
    void OnMaxInitialized();

    static void Reset();

  private:
    using InfoHandler = void (MaxBanners::*)(const std::string&, const sdk::Max::AdInfo&);
    // One set of member pointers per ad format, which lets a single Attach wire both.
    struct Handlers {
        InfoHandler loaded;
        void (MaxBanners::*failed)(const std::string&, const sdk::Max::ErrorInfo&);
        InfoHandler paid;
        InfoHandler clicked;
    };
    static void Attach(sdk::Max::AdViewEvents& events, const Handlers& h);
    struct PendingBanner {
        sdk::Max::AdViewPosition position;
        bool adaptive;
    };
    // Empty when nothing waits for MAX. ShowBanner fills it, and a show that goes through, a hide
    // or OnMaxInitialized empties it.
    std::optional<PendingBanner> pendingBanner_;
};

}  // namespace lotbreak
