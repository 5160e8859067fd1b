/*
 * Puts up and takes down the standard banner and the medium rectangle on MAX. Show and hide calls
 * record their intent in flags on the facade, and the load events that arrive later read those
 * flags to decide whether the ad counts as shown or is destroyed. A standard banner requested
 * after the facade is initialised but before MAX has started is held in pendingBanner_ until
 * OnMaxInitialized takes it up. Start must have attached the handlers for the flags to follow the
 * events.
 */
#include "game/services/ads/MaxBanners.h"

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

void Log(const std::string& msg) {
    Kestrova::log(msg);
}

MaxBanners* Self() {
    return MaxBanners::Instance.get();
}

std::string BoolText(bool v) {
    return v ? "True" : "False";
}

// Built on first use and shared by both position fields in Fields.
const std::vector<std::string>& PositionNames() {
    static const std::vector<std::string> names = {"TopLeft",    "TopCenter",    "TopRight",
                                                   "Centered",   "CenterLeft",   "CenterRight",
                                                   "BottomLeft", "BottomCenter", "BottomRight"};
    return names;
}

// A banner click: the player leaves the app; app-open ads stay away for 15 s after the return.
void BannerClicked(Fm::AdFormats format, const std::string& placement, const sdk::Max::AdInfo& adInfo) {
    Log("BannerAd Clicked");
    auto* k = Kestrova::Instance.get();
    // Without the facade the click is not reported, since its app-open pause cannot be set either.
    if (!k) return;
    k->pauseOpenAdsTemporarily();
    k->enableOpenAdsWhichWereTemporarilyPaused();
    k->isBannerClicked = true;
    Fm::Instance->logMaxAdData(Fm::AdStatus::AdClick, format, placement, adInfo);
}

}  // namespace

void MaxBanners::Awake() {
    engine::World::KeepFirst(Instance, this);
}

void MaxBanners::Start() {
    if (Instance.get() != this) return;  // a later copy, going away
    // The braces fill Handlers in the order loaded, failed, paid, clicked. Loaded, paid and
    // clicked have the same type, so swapping two of them would still compile and send events to
    // the wrong method.
    Attach(sdk::Max::BannerEvents(),
           {&MaxBanners::SimpleHandleOnAdLoaded, &MaxBanners::SimpleHandleOnAdFailedToLoad,
            &MaxBanners::OnAdRevenuePaidEventBanner, &MaxBanners::onBannerClicked});
    Attach(sdk::Max::MRecEvents(),
           {&MaxBanners::BigHandleOnAdLoaded, &MaxBanners::BigHandleOnAdFailedToLoad,
            &MaxBanners::OnAdRevenuePaidEventBigBanner, &MaxBanners::onBigBannerClicked});
}

// Each event reaches whichever component holds Instance when it fires (none: dropped).
void MaxBanners::Attach(sdk::Max::AdViewEvents& events, const Handlers& h) {
    // The member pointer is copied into the lambda. Capturing h by reference would dangle, because
    // Start passes a temporary that ends with the call.
    events.OnAdLoadedEvent = [f = h.loaded](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) (Self()->*f)(u, i);
    };
    events.OnAdLoadFailedEvent = [f = h.failed](const std::string& u, const sdk::Max::ErrorInfo& e) {
        if (Self()) (Self()->*f)(u, e);
    };
    events.OnAdRevenuePaidEvent = [f = h.paid](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) (Self()->*f)(u, i);
    };
    events.OnAdClickedEvent = [f = h.clicked](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) (Self()->*f)(u, i);
    };
}

void MaxBanners::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void MaxBanners::Fields(engine::FieldVisitor& v) {
    // The held request is not among the visited fields; only the last requested positions and the
    // two adaptive flags are.
    v.Enum("CurrentSimpleBannerPosition", CurrentSimpleBannerPosition, PositionNames());
    v.Enum("CurrentBigBannerPosition", CurrentBigBannerPosition, PositionNames());
    v.Field("CurrentBannerTypeIsAdaptive", CurrentBannerTypeIsAdaptive);
    v.Field("isBannerOverridden", isBannerOverridden);
}

// ---- Standard banner ----

void MaxBanners::ShowBanner(sdk::Max::AdViewPosition bannerPosition, bool canBannerBeAdaptive) {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    // A new show cancels an earlier hide. Otherwise the load event would take the banner for an
    // unwanted one and destroy it.
    k->bannerHideCallSent = false;
    // Despite its name the field holds the caller's permission for an adaptive banner, not a
    // forced value.
    isBannerOverridden = canBannerBeAdaptive;
    CurrentSimpleBannerPosition = bannerPosition;
    Log("Banner Size is Adaptive:" + BoolText(k->isBannerAdaptive) +
        " Unless it is Overridden: Override Value is " + BoolText(isBannerOverridden));
    if (!k->isSDKInitialized()) {
        // Nothing goes into pendingBanner_ here. The request survives as this flag together with
        // the position and override fields just written.
        k->bannerCalledBeforeInit = true;
        Log(" Calling Show Banner SDK is not Initialized. Make sure you have called init funtion.");
        return;
    }
    // The facade counts as initialised before MAX has started; MAX ignores banners made before
    // then, so the banner waits for it instead of being lost.
    if (!sdk::Max::IsInitialized()) {
        // There is room for one request, so a later call replaces the earlier position and size
        // choice.
        pendingBanner_ = PendingBanner{bannerPosition, canBannerBeAdaptive};
        Log("Banner waits for MAX to start.");
        return;
    }
    // This call is going through, so an older held request must not bring up a second banner
    // later.
    pendingBanner_.reset();
    const std::string& unit = k->ApplovinBannerUnitID;
    sdk::Max::CreateBanner(unit, bannerPosition);
    // Adaptive needs both the facade's setting and the caller's permission. With isBannerAdaptive
    // true and canBannerBeAdaptive false the fixed size is used, and only that branch sets a
    // background colour.
    if (k->isBannerAdaptive && isBannerOverridden) {
        sdk::Max::SetBannerExtraParameter(unit, "adaptive_banner", "true");
        Log("Showing Adaptive Banner");
    } else {
        Log("Showing Banner: Size Banner");
        sdk::Max::SetBannerBackgroundColor(unit, sdk::Max::Color{0, 0, 0, 1});
    }
    sdk::Max::ShowBanner(unit);
    Fm::Instance->logMaxAdData(Fm::AdStatus::AdRequest, Fm::AdFormats::Banner, k->Placeholder_Banner,
                               std::nullopt);
}

void MaxBanners::OnMaxInitialized() {
    if (!pendingBanner_) return;
    // Copied out before the reset, since the values are still needed for the final ShowBanner
    // call, which may itself write pendingBanner_.
    const PendingBanner pending = *pendingBanner_;
    pendingBanner_.reset();
    auto* k = Kestrova::Instance.get();
    // A hide wins over the older request. hideBanner already empties pendingBanner_; this test
    // also covers a flag raised on the facade in another way.
    if (!k || k->bannerHideCallSent) return;
    // Remote values may have moved banners to AdMob while the request waited: the facade decides
    // again, so only one network ever shows the banner.
    if (k->isBannerAdmob) {
        Log("Held banner goes to AdMob.");
        k->ShowBannerAgain();
        return;
    }
    ShowBanner(pending.position, pending.adaptive);
}

void MaxBanners::hideBanner() {
    // Dropped before the facade check, so a held banner is cancelled even when there is no facade.
    pendingBanner_.reset();
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    // Raised even if no banner exists yet, so that a load still under way is caught when it
    // completes.
    k->bannerHideCallSent = true;
    k->bannerBeingShown = false;
    Log("Hiding BannerAds");
    sdk::Max::DestroyBanner(k->ApplovinBannerUnitID);
}

void MaxBanners::SimpleHandleOnAdLoaded(const std::string&, const sdk::Max::AdInfo&) {
    Log("BannerHandleAdLoaded event received");
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    // The load finished after a hide, so the banner is destroyed instead of being marked as shown.
    if (k->bannerHideCallSent) {
        hideBanner();
        // hideBanner raises this flag again, so it has to be lowered after the call; lowering it
        // first would have no effect.
        k->bannerHideCallSent = false;
        return;
    }
    k->bannerBeingShown = true;
}

void MaxBanners::SimpleHandleOnAdFailedToLoad(const std::string&, const sdk::Max::ErrorInfo& error) {
    Log("BannerHandleFailedToReceiveAd event received with message: " + error.message);
    if (auto* k = Kestrova::Instance.get()) k->bannerBeingShown = false;
}

void MaxBanners::OnAdRevenuePaidEventBanner(const std::string&, const sdk::Max::AdInfo& adInfo) {
    auto* k = Kestrova::Instance.get();
    AdRevenue::MaxPaid(Fm::AdFormats::Banner, k ? k->Placeholder_Banner : "", adInfo, "D0_Banner_Imp");
}

void MaxBanners::onBannerClicked(const std::string&, const sdk::Max::AdInfo& adInfo) {
    auto* k = Kestrova::Instance.get();
    BannerClicked(Fm::AdFormats::Banner, k ? k->Placeholder_Banner : "", adInfo);
}

// ---- Medium rectangle ----

void MaxBanners::showBigBanner(sdk::Max::AdViewPosition bigBannerPosition) {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    k->bigBannerHideCallSent = false;
    CurrentBigBannerPosition = bigBannerPosition;
    // Unlike the standard banner, a request made too early is not flagged for later. Only its
    // position stays in CurrentBigBannerPosition, and the caller has to ask again.
    if (!k->isSDKInitialized()) {
        Log("SDK is not Initialized. Make sure you have called init function.");
        return;
    }
    Fm::Instance->logMaxAdData(Fm::AdStatus::AdRequest, Fm::AdFormats::MedRect, k->Placeholder_BigBanner,
                               std::nullopt);
    sdk::Max::CreateMRec(k->ApplovinBigBannerUnitID, bigBannerPosition);
    sdk::Max::ShowMRec(k->ApplovinBigBannerUnitID);
}

void MaxBanners::hideBigBanner() {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    // Works with BigHandleOnAdLoaded as the standard pair does: the flag outlives this call and
    // catches a load that completes late.
    k->bigBannerHideCallSent = true;
    k->BigbannerBeingShown = false;
    Log("Hiding BigBannerAds: ");
    sdk::Max::DestroyMRec(k->ApplovinBigBannerUnitID);
}

void MaxBanners::BigHandleOnAdLoaded(const std::string&, const sdk::Max::AdInfo&) {
    Log("BigBannerHandleAdLoaded event received");
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    if (k->bigBannerHideCallSent) {
        hideBigBanner();
        // Lowered after hideBigBanner, which has just raised it.
        k->bigBannerHideCallSent = false;
        return;
    }
    k->BigbannerBeingShown = true;
}

void MaxBanners::BigHandleOnAdFailedToLoad(const std::string&, const sdk::Max::ErrorInfo& error) {
    Log("BigBannerHandleFailedToReceiveAd event received with message: " + error.message);
    if (auto* k = Kestrova::Instance.get()) k->BigbannerBeingShown = false;
}

void MaxBanners::OnAdRevenuePaidEventBigBanner(const std::string&, const sdk::Max::AdInfo& adInfo) {
    auto* k = Kestrova::Instance.get();
    const std::string placement = k ? k->Placeholder_BigBanner : "";
    // The event name is the same as for standard banners, so the two formats are told apart by the
    // MedRect argument and the placement.
    AdRevenue::MaxPaid(Fm::AdFormats::MedRect, placement, adInfo, "D0_Banner_Imp");
    Kestrova_ByteBrew::Instance->trackBannerAd(placement, adInfo.adUnitIdentifier, adInfo.networkName);
}

void MaxBanners::onBigBannerClicked(const std::string&, const sdk::Max::AdInfo& adInfo) {
    auto* k = Kestrova::Instance.get();
    BannerClicked(Fm::AdFormats::MedRect, k ? k->Placeholder_BigBanner : "", adInfo);
}

// Clears the static pointer, after which ad events are dropped until another component takes
// Instance.
void MaxBanners::Reset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(MaxBanners);
static engine::StaticReset maxBannersReset("MaxBanners", &MaxBanners::Reset);

}  // namespace lotbreak
