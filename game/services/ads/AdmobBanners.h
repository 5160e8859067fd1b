/*
 * Declares a component that holds at most one standard and one medium rectangle banner at a time
 * and is the target of their events. Show calls replace the view and hide calls drop it, while the
 * handlers report clicks and revenue and keep the being-shown flags on Kestrova up to date. Events
 * find the component through Instance, so it must be set by the time a load ends, or they are
 * dropped.
 */
#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "sdk/AdMob.h"
#include "sdk/AdMobBannerView.h"

namespace lotbreak {

// Standard and big (medium rectangle) banners from AdMob. A banner that finishes loading after a
// hide request is hidden at once.
class AdmobBanners : public engine::Component {
  public:
    static inline engine::Ref<AdmobBanners> Instance;
    // Null until ShowBanner has created a view, and again after hideBanner.
    std::shared_ptr<sdk::AdMobBannerView> SimplebannerView;
    std::shared_ptr<sdk::AdMobBannerView> BigBannerView;
    sdk::AdMob::AdRequest SimpleBannerRequest, BigBannerRequest;
    // Holds the size really requested: the caller's, or the full-width adaptive one when that was
    // chosen.
    sdk::AdMob::AdSize CurrentSimpleBannerSize = sdk::AdMob::AdSize::Banner();
    sdk::AdMob::AdPosition CurrentSimpleBannerPosition = sdk::AdMob::AdPosition::Bottom;
    sdk::AdMob::AdPosition CurrentBigBannerPosition = sdk::AdMob::AdPosition::BottomLeft;
    bool isCurrentoverRideFirebaseSize = false;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    void ShowBanner(sdk::AdMob::AdSize adSize, sdk::AdMob::AdPosition bannerPosition,
                    bool CanBannerBeCollapseAble, bool CanBannerBeAdaptive);
    void hideBanner();
    void showBigBanner(sdk::AdMob::AdPosition bigBannerPosition);
    void hideBigBanner();

    // Handlers.
    void SimpleHandleOnAdLoaded();
    void SimpleHandleOnAdFailedToLoad(const sdk::AdMob::AdError& error);
    void SimpleHandleOnAdOpened();
    void SimpleHandleOnAdClosed();
    void onBannerAdPaid(const sdk::AdMob::AdValue& value);
    void BigHandleOnAdLoaded();
    void BigHandleOnAdFailedToLoad(const sdk::AdMob::AdError& error);
    void BigHandleOnAdOpened();
    void BigHandleOnAdClosed();
    void onBigBannerAdPaid(const sdk::AdMob::AdValue& value);

    // The "collapsible" extra of a collapsible banner at that position (empty at the centre).
    static std::string CollapsibleDirection(sdk::AdMob::AdPosition position);

    static void Reset();

  private:
    // One set of member pointers per banner kind lets Attach wire both views with the same code.
    struct Handlers {
        void (AdmobBanners::*loaded)();
        void (AdmobBanners::*failed)(const sdk::AdMob::AdError&);
        void (AdmobBanners::*opened)();
        void (AdmobBanners::*closed)();
        void (AdmobBanners::*paid)(const sdk::AdMob::AdValue&);
    };
    static void Attach(sdk::AdMobBannerView& view, const Handlers& h);
    static void Detach(sdk::AdMobBannerView& view);
};

}  // namespace lotbreak
