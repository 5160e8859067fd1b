/*
 * Requests, shows and reports interstitials on MAX or AdMob, choosing by the facade's
 * areIntertitialsAdmob flag at each load and each show. A show stores the caller's close callback,
 * pauses app-open ads and puts the ad up. The network's events then come back through handlers
 * that look up Instance when they fire. On close, the last-ad time is stamped, the next ad is
 * requested and the callback is released: directly inside the event for MAX, through a flag read
 * by Update for AdMob. MAX events arrive only if Start attached their handlers.
 */
#include "game/services/ads/InterestitialsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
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

// Null when no component holds Instance, so callers test it before use.
InterestitialsManager* Self() {
    return InterestitialsManager::Instance.get();
}

// The delay of the n-th retry after failed loads: 2, 4, ... 64 s.
double RetryDelay(int attempt) {
    // The exponent is capped at 6: attempt 3 gives 8 s, while attempts 6 and 9 both give 64 s.
    return std::pow(2.0, std::min(6, attempt));
}

}  // namespace

// The first component to wake holds Instance. Start and OnDestroy compare themselves with it, so
// that a later copy neither attaches handlers nor clears the holder's state.
void InterestitialsManager::Awake() {
    engine::World::KeepFirst(Instance, this);
}

void InterestitialsManager::Start() {
    if (Instance.get() != this) return;  // a later copy, going away
    // Attached only when MAX serves at this moment, before remote values arrive.
    auto* k = Kestrova::Instance.get();
    // With no facade present the choice falls to MAX, so its handlers are attached in that case
    // too.
    if (!k || !k->areIntertitialsAdmob) AttachMaxHandlers();
}

// The handlers capture nothing and find the component at the time of the event. An event that
// fires after the component is gone is dropped instead of reaching a dead object.
void InterestitialsManager::AttachMaxHandlers() {
    auto& e = sdk::Max::InterstitialEvents();
    e.OnAdLoadedEvent = [](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) Self()->MaxOnInterstitialLoadedEvent(u, i);
    };
    e.OnAdLoadFailedEvent = [](const std::string& u, const sdk::Max::ErrorInfo& err) {
        if (Self()) Self()->MaxOnInterstitialLoadFailedEvent(u, err);
    };
    e.OnAdDisplayedEvent = [](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) Self()->MaxOnInterstitialDisplayedEvent(u, i);
    };
    e.OnAdClickedEvent = [](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) Self()->MaxOnInterstitialClickedEvent(u, i);
    };
    e.OnAdHiddenEvent = [](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) Self()->MaxOnInterstitialHiddenEvent(u, i);
    };
    e.OnAdDisplayFailedEvent = [](const std::string& u, const sdk::Max::ErrorInfo& err,
                                  const sdk::Max::AdInfo& i) {
        if (Self()) Self()->MaxOnInterstitialAdFailedToDisplayEvent(u, err, i);
    };
    e.OnAdRevenuePaidEvent = [](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) Self()->MaxOnAdRevenuePaidEvent(u, i);
    };
}

// Delivers the close of an AdMob ad. The ad's handler only raises interAdClosed, and the callback
// runs here, in the component's own frame step, rather than inside the SDK's event.
void InterestitialsManager::Update() {
    if (!interAdClosed) return;
    interAdClosed = false;
    if (InterAdClosedCallBack) {
        // The callback is moved out and the field cleared before the call, because the callback
        // may itself call ShowInterestitial and store a new one. Clearing afterwards would wipe
        // that new callback. The explicit nullptr is needed since a moved-from std::function has
        // no guaranteed state.
        auto callback = std::move(InterAdClosedCallBack);
        InterAdClosedCallBack = nullptr;
        callback();
    }
}

void InterestitialsManager::OnDestroy() {
    // A copy that never held Instance must leave it alone, or the component in service would stop
    // receiving events.
    if (Instance.get() != this) return;
    Instance = nullptr;
    if (AdmobInterestitialAd) AdmobInterestitialAd->Destroy();
}

void InterestitialsManager::Fields(engine::FieldVisitor& v) {
    v.Field("retryAttempt", retryAttempt);
    v.Field("interAdClosed", interAdClosed);
    v.Field("retryDelay", retryDelay);
}

// ---- Loading ----

void InterestitialsManager::loadInterestitials() {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    // The flag is read on each call, so a change of network takes effect at the next request,
    // including one made by a retry that was scheduled earlier.
    if (k->areIntertitialsAdmob) {
        Fm::Instance->logAdmobData(Fm::AdStatus::AdRequest, Fm::AdFormats::Interestitial, std::nullopt,
                                   std::nullopt);
        loadAdmobInterAd();
        return;
    }
    sdk::Max::LoadInterstitial(k->ApplovoinInterestitialUnitID);
    Fm::Instance->logMaxAdData(Fm::AdStatus::AdRequest, Fm::AdFormats::Interestitial, k->Placeholder_Inter,
                               std::nullopt);
}

// Destroys the ad held so far before asking for another, so no AdMob ad is ready until the load
// callback stores the new one.
void InterestitialsManager::loadAdmobInterAd() {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    if (AdmobInterestitialAd) {
        AdmobInterestitialAd->Destroy();
        AdmobInterestitialAd.reset();
    }
    // The result can arrive after this component is gone. The lambda therefore holds a Ref and
    // tests it, instead of capturing a raw this.
    engine::Ref<InterestitialsManager> self(this);
    sdk::AdMob::LoadInterstitial(
        k->AdmobInterID, sdk::AdMob::AdRequest{},
        [self](std::shared_ptr<sdk::AdMobFullScreenAd> ad, const std::optional<sdk::AdMob::AdError>& error) {
            auto* me = self.get();
            if (!me) return;
            // On failure the field stays empty, as it was reset before the request. No timer is
            // started on this path; the next readiness check or show that finds no ad sends a new
            // request.
            if (!ad || error) {
                Log("AdmobInterHandleFailedToReceiveAd event received with message: " +
                    (error ? error->message : std::string("no ad")));
                return;
            }
            me->AdmobInterestitialAd = ad;
            Log("AdmobInterHandleAdLoaded event received");
            me->AttachAdmobHandlers(ad);
        });
}

// Connects one loaded ad to the shared state. None of the handlers captures the ad: a shared_ptr
// to it stored in its own handlers would keep it alive forever.
void InterestitialsManager::AttachAdmobHandlers(const std::shared_ptr<sdk::AdMobFullScreenAd>& ad) {
    ad->OnAdFullScreenContentOpened = [] { Log("AdmobInterHandleAdOpening event received"); };
    ad->OnAdFullScreenContentClosed = [] {
        Log("AdmobInterHandleAdClosed event received");
        auto* k = Kestrova::Instance.get();
        if (k) k->lastAdShownTime = engine::Clock::UtcNow();
        if (Self()) Self()->loadInterestitials();
        if (k) k->AdShowingAtTheMoment = false;
        // Only the flag is set here; Update runs the stored callback.
        if (Self()) Self()->interAdClosed = true;
        if (k) k->enableOpenAdsWhichWereTemporarilyPaused();
    };
    ad->OnAdImpressionRecorded = [] { Log("AdmobInterHandleAdRecorded event received"); };
    ad->OnAdClicked = [] {
        Log("AdmobInterHandleAdClicked event received");
        auto* k = Kestrova::Instance.get();
        Fm::Instance->logAdmobData(Fm::AdStatus::AdClick, Fm::AdFormats::Interestitial,
                                   k ? k->Placeholder_Inter : std::string(), std::nullopt);
    };
    ad->OnAdFullScreenContentFailed = [](const sdk::AdMob::AdError& error) {
        Log("AdmobInterHandleAdFailedToShowAd event received with error: " + error.message);
        if (auto* k = Kestrova::Instance.get()) k->enableOpenAdsWhichWereTemporarilyPaused();
    };
    // The paid event, not the opened one, marks an ad as showing and stamps the shown time. The
    // tracker gets fixed unit and network names on this path, whereas the MAX path takes both from
    // the event's ad info.
    ad->OnAdPaid = [](const sdk::AdMob::AdValue& value) {
        auto* k = Kestrova::Instance.get();
        if (k) {
            k->lastAdShownTime = engine::Clock::UtcNow();
            k->AdShowingAtTheMoment = true;
        }
        Kestrova_ByteBrew::Instance->trackInterAd(k ? k->Placeholder_Inter : "", "DefaultAdmobInterID",
                                                  "Admob");
        AdRevenue::AdmobPaid(Fm::AdFormats::Interestitial, k ? k->Placeholder_Inter : "", value,
                             "D0_Inter_Imp");
    };
}

// ---- Showing ----

bool InterestitialsManager::isInterestitialReadyToShow() {
    auto* k = Kestrova::Instance.get();
    if (!k) return false;
    const bool ready = k->areIntertitialsAdmob
                           ? (AdmobInterestitialAd && AdmobInterestitialAd->CanShowAd())
                           : sdk::Max::IsInterstitialReady(k->ApplovoinInterestitialUnitID);
    // A negative answer also starts a load, so each call made while nothing is ready sends another
    // request.
    if (!ready) loadInterestitials();
    return ready;
}

bool InterestitialsManager::ShowInterestitial(std::function<void()> InterestitialAdClosedEvent) {
    // An empty function leaves a callback stored earlier in place, so that one will run at the
    // next close.
    if (InterestitialAdClosedEvent) InterAdClosedCallBack = std::move(InterestitialAdClosedEvent);
    auto* k = Kestrova::Instance.get();
    if (!k) return false;
    // A refusal by the time check returns before the network is looked at and requests nothing.
    if (!k->canShowInterBecauseOfTimeCheck()) {
        Log("Cannot Show Ads because of time.");
        return false;
    }
    if (k->areIntertitialsAdmob) {
        if (AdmobInterestitialAd && AdmobInterestitialAd->CanShowAd()) {
            // App-open ads are paused before the ad covers the game, and the close handlers enable
            // them again. Every path that shows an ad needs this pair.
            k->pauseOpenAdsTemporarily();
            AdmobInterestitialAd->Show();
            return true;
        }
    } else if (sdk::Max::IsInterstitialReady(k->ApplovoinInterestitialUnitID)) {
        k->pauseOpenAdsTemporarily();
        sdk::Max::ShowInterstitial(k->ApplovoinInterestitialUnitID);
        return true;
    }
    Log("Inter Ad Failed to Show.");
    // Nothing was ready, so an ad is requested for a later attempt; the current call still reports
    // false.
    loadInterestitials();
    return false;
}

// ---- MAX events ----

void InterestitialsManager::MaxOnInterstitialLoadedEvent(const std::string&, const sdk::Max::AdInfo&) {
    Log("Inter Ad Loaded.");
}

void InterestitialsManager::MaxOnInterstitialLoadFailedEvent(const std::string&,
                                                             const sdk::Max::ErrorInfo& error) {
    Log("InterHandleFailedToReceiveAd event received with message: " + error.message);
    // The counter goes up before the delay is worked out, so the first failure waits 2 s and the
    // second 4 s.
    retryAttempt += 1;
    retryDelay = RetryDelay(retryAttempt);
    Invoke("loadInterestitials", retryDelay, [this] { loadInterestitials(); });
}

void InterestitialsManager::MaxOnInterstitialDisplayedEvent(const std::string&, const sdk::Max::AdInfo&) {
    Log("InterHandleAdOpening event received");
}

void InterestitialsManager::MaxOnInterstitialClickedEvent(const std::string&,
                                                          const sdk::Max::AdInfo& adInfo) {
    auto* k = Kestrova::Instance.get();
    Fm::Instance->logMaxAdData(Fm::AdStatus::AdClick, Fm::AdFormats::Interestitial,
                               k ? k->Placeholder_Inter : "", adInfo);
}

// Closes a MAX ad in the same order as the AdMob handler, except that the stored callback runs at
// once and app-open ads are enabled only after it has returned.
void InterestitialsManager::MaxOnInterstitialHiddenEvent(const std::string&, const sdk::Max::AdInfo&) {
    Log("InterHandleAdClosed event received");
    auto* k = Kestrova::Instance.get();
    if (k) k->lastAdShownTime = engine::Clock::UtcNow();
    loadInterestitials();
    if (k) k->AdShowingAtTheMoment = false;
    if (InterAdClosedCallBack) {
        auto callback = std::move(InterAdClosedCallBack);
        InterAdClosedCallBack = nullptr;
        callback();
    }
    // The facade is looked up again because the callback is the caller's own code and may have
    // removed it.
    if (auto* k2 = Kestrova::Instance.get()) k2->enableOpenAdsWhichWereTemporarilyPaused();
}

void InterestitialsManager::MaxOnInterstitialAdFailedToDisplayEvent(const std::string&,
                                                                    const sdk::Max::ErrorInfo&,
                                                                    const sdk::Max::AdInfo&) {
    if (auto* k = Kestrova::Instance.get()) k->enableOpenAdsWhichWereTemporarilyPaused();
}

void InterestitialsManager::MaxOnAdRevenuePaidEvent(const std::string&, const sdk::Max::AdInfo& adInfo) {
    auto* k = Kestrova::Instance.get();
    const std::string placement = k ? k->Placeholder_Inter : "";
    // The placement was copied into a string of its own, so both reports carry the same label, and
    // an empty one when there is no facade.
    Kestrova_ByteBrew::Instance->trackInterAd(placement, adInfo.adUnitIdentifier, adInfo.networkName);
    AdRevenue::MaxPaid(Fm::AdFormats::Interestitial, placement, adInfo, "D0_Inter_Imp");
    if (k) {
        k->lastAdShownTime = engine::Clock::UtcNow();
        k->AdShowingAtTheMoment = true;
    }
}

// Instance is static and outlives any single component, so it needs a reset of its own, registered
// by name at the end.
void InterestitialsManager::Reset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(InterestitialsManager);
static engine::StaticReset interestitialsManagerReset("InterestitialsManager", &InterestitialsManager::Reset);

}  // namespace lotbreak
