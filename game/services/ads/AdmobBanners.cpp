/*
 * Creates, loads, replaces and hides two independent AdMob banners, a standard one and a medium
 * rectangle. A show call builds a fresh view, wires its events, loads it and logs the request;
 * load, click and paid events then come back through the handlers of the single Instance. The
 * shared state sits on Kestrova: ad IDs, placement names, the hide-request flags and the
 * being-shown flags, which are set here once a load has arrived. Without a Kestrova component the
 * show calls do nothing.
 */
#include "game/services/ads/AdmobBanners.h"

#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"
#include "game/services/Kestrova_ByteBrew.h"
#include "game/services/ads/AdRevenue.h"

namespace lotbreak {
namespace {

using Fm = FirebaseManager;
using Pos = sdk::AdMob::AdPosition;

void Log(const std::string& msg) {
    Kestrova::log(msg);
}

AdmobBanners* Self() {
    return AdmobBanners::Instance.get();
}

std::string BoolText(bool v) {
    return v ? "True" : "False";
}

// A banner click: the player leaves the app; app-open ads stay away for 15 s after the return.
void BannerClicked(Fm::AdFormats format, std::string Kestrova::*placement) {
    Log("BannerAd Clicked");
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    k->pauseOpenAdsTemporarily();
    k->enableOpenAdsWhichWereTemporarilyPaused();
    k->isBannerClicked = true;
    // The placement is a pointer to member, so both banners share this code and the name is read
    // from Kestrova at click time.
    Fm::Instance->logAdmobData(Fm::AdStatus::AdClick, format, k->*placement, std::nullopt);
}

}  // namespace

void AdmobBanners::Awake() {
    engine::World::KeepFirst(Instance, this);
}

void AdmobBanners::OnDestroy() {
    // A component that is not Instance stops here, so its end cannot clear the one in use.
    if (Instance.get() != this) return;
    // Cleared before the views are destroyed, so an event fired by Destroy finds no component and
    // is dropped.
    Instance = nullptr;
    if (SimplebannerView) SimplebannerView->Destroy();
    if (BigBannerView) BigBannerView->Destroy();
}

void AdmobBanners::Fields(engine::FieldVisitor& v) {
    // Only the positions and the override flag are described; views and requests are runtime
    // state.
    v.Enum("CurrentSimpleBannerPosition", CurrentSimpleBannerPosition,
           {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"});
    v.Enum("CurrentBigBannerPosition", CurrentBigBannerPosition,
           {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"});
    v.Field("isCurrentoverRideFirebaseSize", isCurrentoverRideFirebaseSize);
}

// Silences a view before it is destroyed or replaced; otherwise a late event of the old banner
// would reach the shared Instance and be taken for the new one's.
void AdmobBanners::Detach(sdk::AdMobBannerView& view) {
    view.OnBannerAdLoaded = nullptr;
    view.OnBannerAdLoadFailed = nullptr;
    view.OnAdFullScreenContentOpened = nullptr;
    view.OnAdFullScreenContentClosed = nullptr;
    view.OnAdPaid = nullptr;
}

// Each event reaches whichever component holds Instance when it fires (none: dropped).
void AdmobBanners::Attach(sdk::AdMobBannerView& view, const Handlers& h) {
    // The lambda holds only a member pointer, not the component, so a view that outlives the
    // component is not left with a dangling pointer to it.
    view.OnBannerAdLoaded = [f = h.loaded] {
        if (Self()) (Self()->*f)();
    };
    view.OnBannerAdLoadFailed = [f = h.failed](const sdk::AdMob::AdError& e) {
        if (Self()) (Self()->*f)(e);
    };
    view.OnAdFullScreenContentOpened = [f = h.opened] {
        if (Self()) (Self()->*f)();
    };
    view.OnAdFullScreenContentClosed = [f = h.closed] {
        if (Self()) (Self()->*f)();
    };
    view.OnAdPaid = [f = h.paid](const sdk::AdMob::AdValue& v) {
        if (Self()) (Self()->*f)(v);
    };
}

std::string AdmobBanners::CollapsibleDirection(sdk::AdMob::AdPosition position) {
    switch (position) {
        case Pos::Top:
        case Pos::TopLeft:
        case Pos::TopRight:
            return "top";
        case Pos::Bottom:
        case Pos::BottomLeft:
        case Pos::BottomRight:
            return "bottom";
        // The centre has no edge to collapse towards; ShowBanner leaves the extra out for an empty
        // result.
        default:
            return "";
    }
}

// ---- Standard banner ----

void AdmobBanners::ShowBanner(sdk::AdMob::AdSize adSize, sdk::AdMob::AdPosition bannerPosition,
                              bool CanBannerBeCollapseAble, bool CanBannerBeAdaptive) {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    // A hide request left from earlier would make the load handler remove this new banner.
    k->bannerHideCallSent = false;
    CurrentSimpleBannerSize = adSize;
    isCurrentoverRideFirebaseSize = CanBannerBeAdaptive;
    CurrentSimpleBannerPosition = bannerPosition;
    Log("Banner Size is Adaptive:" + BoolText(k->isBannerAdaptive) +
        " Unless it is Overridden: Override Value is " + BoolText(CanBannerBeAdaptive));
    sdk::AdMob::AdSize size = adSize;
    // Both the Kestrova setting and the caller must agree: with isBannerAdaptive true and
    // CanBannerBeAdaptive false, adSize is used as given.
    if (k->isBannerAdaptive && CanBannerBeAdaptive) {
        size = sdk::AdMob::AdSize::AnchoredAdaptive(sdk::AdMob::AdSize::kFullWidth);
        CurrentSimpleBannerSize = size;
        Log("Showing Adaptive Banner");
    } else {
        Log("Showing Custom Size Banner");
    }
    if (SimplebannerView) {
        Detach(*SimplebannerView);
        SimplebannerView->Destroy();
    }
    SimplebannerView = sdk::AdMob::CreateBanner(k->AdmobBannerID, size, bannerPosition);
    // A fresh request, so that a collapsible extra from the previous call does not carry over.
    SimpleBannerRequest = sdk::AdMob::AdRequest{};
    if (CanBannerBeCollapseAble && k->isBannerCollapseable) {
        Log("Banners are Collapseable");
        const std::string direction = CollapsibleDirection(bannerPosition);
        if (!direction.empty()) SimpleBannerRequest.extras["collapsible"] = direction;
    }
    // Handlers go on before LoadAd, so the load result cannot arrive unheard.
    Attach(*SimplebannerView,
           {&AdmobBanners::SimpleHandleOnAdLoaded, &AdmobBanners::SimpleHandleOnAdFailedToLoad,
            &AdmobBanners::SimpleHandleOnAdOpened, &AdmobBanners::SimpleHandleOnAdClosed,
            &AdmobBanners::onBannerAdPaid});
    SimplebannerView->LoadAd(SimpleBannerRequest);
    Fm::Instance->logAdmobData(Fm::AdStatus::AdRequest, Fm::AdFormats::Banner, k->Placeholder_Banner,
                               std::nullopt);
}

// Works without Kestrova too: the flags are then skipped but the view is still removed. With no
// view only the flags change, so repeated calls are allowed.
void AdmobBanners::hideBanner() {
    if (auto* k = Kestrova::Instance.get()) {
        k->bannerHideCallSent = true;
        k->bannerBeingShown = false;
    }
    if (SimplebannerView) {
        Detach(*SimplebannerView);
        SimplebannerView->Destroy();
        SimplebannerView.reset();
        Log("Hiding BannerAds");
    }
}

void AdmobBanners::SimpleHandleOnAdLoaded() {
    Log("BannerHandleAdLoaded event received");
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    if (k->bannerHideCallSent) {
        // hideBanner raises bannerHideCallSent itself, so the flag has to be lowered after the
        // call, not before.
        hideBanner();
        k->bannerHideCallSent = false;
        return;
    }
    Kestrova_ByteBrew::Instance->trackBannerAd(k->Placeholder_Banner, "DefaultAdmobBannerID", "Admob");
    k->bannerBeingShown = true;
}

void AdmobBanners::SimpleHandleOnAdFailedToLoad(const sdk::AdMob::AdError& error) {
    Log("BannerHandleFailedToReceiveAd event received with message: " + error.message);
}

void AdmobBanners::SimpleHandleOnAdOpened() {
    BannerClicked(Fm::AdFormats::Banner, &Kestrova::Placeholder_Banner);
}

void AdmobBanners::SimpleHandleOnAdClosed() {
    Log("BannerHandleAdClosed event received");
}

void AdmobBanners::onBannerAdPaid(const sdk::AdMob::AdValue& value) {
    Log("onBannerAdPaid " + std::to_string(AdRevenue::AdmobValue(value)) + " " + value.currencyCode);
    auto* k = Kestrova::Instance.get();
    // Revenue is reported even when Kestrova is gone, with an empty placement. The standard and
    // big banners share one first-launch event name.
    AdRevenue::AdmobPaid(Fm::AdFormats::Banner, k ? k->Placeholder_Banner : "", value, "D0_Banner_Imp");
}

// ---- Big banner ----

void AdmobBanners::showBigBanner(sdk::AdMob::AdPosition bigBannerPosition) {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    // Same rule as for the standard banner: a leftover hide request must not take the new view
    // down.
    k->bigBannerHideCallSent = false;
    CurrentBigBannerPosition = bigBannerPosition;
    if (BigBannerView) {
        Detach(*BigBannerView);
        BigBannerView->Destroy();
    }
    // The size is fixed, so unlike ShowBanner there is no adaptive or collapsible choice.
    BigBannerView = sdk::AdMob::CreateBanner(k->AdmobBigBannerID, sdk::AdMob::AdSize::MediumRectangle(),
                                             bigBannerPosition);
    BigBannerRequest = sdk::AdMob::AdRequest{};
    Attach(*BigBannerView, {&AdmobBanners::BigHandleOnAdLoaded, &AdmobBanners::BigHandleOnAdFailedToLoad,
                            &AdmobBanners::BigHandleOnAdOpened, &AdmobBanners::BigHandleOnAdClosed,
                            &AdmobBanners::onBigBannerAdPaid});
    BigBannerView->LoadAd(BigBannerRequest);
    Fm::Instance->logAdmobData(Fm::AdStatus::AdRequest, Fm::AdFormats::MedRect, k->Placeholder_BigBanner,
                               std::nullopt);
}

void AdmobBanners::hideBigBanner() {
    if (auto* k = Kestrova::Instance.get()) {
        k->bigBannerHideCallSent = true;
        k->BigbannerBeingShown = false;
    }
    Log("Hiding BigBannerAds: ");
    if (BigBannerView) {
        Detach(*BigBannerView);
        BigBannerView->Destroy();
        BigBannerView.reset();
    }
}

void AdmobBanners::BigHandleOnAdLoaded() {
    Log("BigBannerHandleAdLoaded event received");
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    if (k->bigBannerHideCallSent) {
        // The same order as in the standard handler: hideBigBanner sets the flag that the next
        // line clears.
        hideBigBanner();
        k->bigBannerHideCallSent = false;
        return;
    }
    k->BigbannerBeingShown = true;
    Kestrova_ByteBrew::Instance->trackBannerAd(k->Placeholder_BigBanner, "DefaultAdmobBannerID", "Admob");
}

void AdmobBanners::BigHandleOnAdFailedToLoad(const sdk::AdMob::AdError& error) {
    Log("BigBannerHandleFailedToReceiveAd event received with message: " + error.message);
}

void AdmobBanners::BigHandleOnAdOpened() {
    Log("BigBannerHandleAdOpened event received");
    BannerClicked(Fm::AdFormats::MedRect, &Kestrova::Placeholder_BigBanner);
}

void AdmobBanners::BigHandleOnAdClosed() {
    Log("BannerHandleAdClosed event received");
}

void AdmobBanners::onBigBannerAdPaid(const sdk::AdMob::AdValue& value) {
    Log("onBigBannerAdPaid " + std::to_string(AdRevenue::AdmobValue(value)) + " " + value.currencyCode);
    auto* k = Kestrova::Instance.get();
    AdRevenue::AdmobPaid(Fm::AdFormats::MedRect, k ? k->Placeholder_BigBanner : "", value, "D0_Banner_Imp");
}

void AdmobBanners::Reset() {
    // Drops the static reference only; no view is destroyed here.
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(AdmobBanners);
static engine::StaticReset admobBannersReset("AdmobBanners", &AdmobBanners::Reset);

}  // namespace lotbreak
