/*
 * Loads, shows and settles rewarded ads on AdMob or MAX, as `areRewardedAdmob` selects. A show
 * stores the caller's completion callback, the reward event only sets a flag, and the callback
 * runs after the ad closes if that flag is set. An AdMob close leaves this to `Update`, while the
 * MAX hidden event does it directly. Shows pause app-open ads, and the close and failure handlers
 * lift the pause. Each close also requests the next ad, so one can be ready for the following
 * show.
 */
#include "game/services/ads/RVManager.h"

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

// Looked up when an event fires, so the handlers hold no pointer to the component, and events that
// arrive after `OnDestroy` has cleared `Instance` are dropped.
RVManager* Self() {
    return RVManager::Instance.get();
}

// Reads the placement at the time of the event and gives an empty string without a `Kestrova`
// instance, so log calls need no check of their own.
std::string PlacementRV() {
    return Kestrova::Instance ? Kestrova::Instance->Placeholder_RV : "";
}

}  // namespace

void RVManager::Awake() {
    engine::World::KeepFirst(Instance, this);
}

void RVManager::Start() {
    if (Instance.get() != this) return;  // a later copy, going away
    auto* k = Kestrova::Instance.get();
    // The network is read once here to decide on the MAX handlers, so `areRewardedAdmob` has to be
    // settled before `Start` runs. A missing `Kestrova` instance counts as MAX.
    if (!k || !k->areRewardedAdmob) AttachMaxHandlers();
}

void RVManager::AttachMaxHandlers() {
    auto& e = sdk::Max::RewardedEvents();
    e.OnAdLoadedEvent = [](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) Self()->OnRewardedAdLoadedEvent(u, i);
    };
    e.OnAdLoadFailedEvent = [](const std::string& u, const sdk::Max::ErrorInfo& err) {
        if (Self()) Self()->OnRewardedAdLoadFailedEvent(u, err);
    };
    e.OnAdDisplayedEvent = [](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) Self()->OnRewardedAdDisplayedEvent(u, i);
    };
    e.OnAdHiddenEvent = [](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) Self()->OnRewardedAdHiddenEvent(u, i);
    };
    e.OnAdDisplayFailedEvent = [](const std::string& u, const sdk::Max::ErrorInfo& err,
                                  const sdk::Max::AdInfo& i) {
        if (Self()) Self()->OnRewardedAdFailedToDisplayEvent(u, err, i);
    };
    e.OnAdReceivedRewardEvent = [](const std::string& u, const sdk::Max::Reward& r,
                                   const sdk::Max::AdInfo& i) {
        if (Self()) Self()->OnRewardedAdReceivedRewardEvent(u, r, i);
    };
    e.OnAdRevenuePaidEvent = [](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) Self()->OnAdRevenuePaidEvent(u, i);
    };
    e.OnAdClickedEvent = [](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) Self()->onAdClickedEvent(u, i);
    };
}

void RVManager::RunCompletion() {
    // The callback is moved out and the member cleared before the call, so a callback that starts
    // another show can store its own completion without losing it afterwards. The explicit null is
    // needed because a moved-from `std::function` has an unspecified state.
    auto callback = std::move(rewardedVideoAdCallbackAction);
    rewardedVideoAdCallbackAction = nullptr;
    if (callback) callback();
}

// AdMob closes are settled here, inside a frame step.
void RVManager::Update() {
    if (!rewardedVideoAdClosed) return;
    // Without an earned reward or a stored callback there is nothing to pay out, so only the close
    // is consumed.
    if (!rewardedVideoAdCallbackAction || !rewardedVideoAdisCompleted) {
        rewardedVideoAdClosed = false;
        Log("Rewarded Video Ad is not completed or callback is Null.");
        return;
    }
    // Both flags go down before the callback runs, so a show started from inside it does not
    // inherit this ad's reward.
    rewardedVideoAdClosed = false;
    rewardedVideoAdisCompleted = false;
    RunCompletion();
}

void RVManager::OnDestroy() {
    // A later copy that is being removed must not clear the `Instance` that the first one holds.
    if (Instance.get() != this) return;
    Instance = nullptr;
    if (rewardedVideoAd) rewardedVideoAd->Destroy();
}

void RVManager::Fields(engine::FieldVisitor& v) {
    v.Field("rewardedVideoAdisCompleted", rewardedVideoAdisCompleted);
    v.Field("rewardedVideoAdClosed", rewardedVideoAdClosed);
    v.Field("retryAttempt", retryAttempt);
    v.Field("retryDelay", retryDelay);
}

// ---- Loading ----

void RVManager::loadRewardedVideoAds() {
    // Only sends the request; the outcome comes later through the handlers. The request is logged
    // before it is sent, which is why retries come through here too.
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    if (k->areRewardedAdmob) {
        Fm::Instance->logAdmobData(Fm::AdStatus::AdRequest, Fm::AdFormats::RewardedVideo, std::nullopt,
                                   std::nullopt);
        loadAdmobRewardedAds();
        return;
    }
    Fm::Instance->logMaxAdData(Fm::AdStatus::AdRequest, Fm::AdFormats::RewardedVideo, k->Placeholder_RV,
                               std::nullopt);
    sdk::Max::LoadRewardedAd(k->ApplovoinRewardedVideoUnitID);
}

void RVManager::loadAdmobRewardedAds() {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    // The old ad is released before the new request, so at most one AdMob ad is held, and none is
    // available while the load is under way.
    if (rewardedVideoAd) {
        rewardedVideoAd->Destroy();
        rewardedVideoAd.reset();
    }
    // The load may finish after this component is gone; the reference is checked in the callback,
    // and a late result is then ignored.
    engine::Ref<RVManager> self(this);
    sdk::AdMob::LoadRewarded(
        k->AdmobRVideoID, sdk::AdMob::AdRequest{},
        [self](std::shared_ptr<sdk::AdMobFullScreenAd> ad, const std::optional<sdk::AdMob::AdError>& error) {
            auto* me = self.get();
            if (!me) return;
            Log("Loading RewardedVideoAd");
            // Either a missing ad or a reported error counts as failure. No retry is timed here;
            // the next availability check or show attempt that finds no ad requests one again.
            if (!ad || error) {
                Log("HandleRewardedAdFailedToLoad event received with message: " +
                    (error ? error->message : std::string("no ad")));
                return;
            }
            me->rewardedVideoAd = ad;
            Log("HandleRewardedVideoAdLoaded event received");
            // The handlers capture nothing, so the ad does not keep itself alive through its own
            // callbacks.
            me->AttachAdmobHandlers(ad);
        });
}

void RVManager::AttachAdmobHandlers(const std::shared_ptr<sdk::AdMobFullScreenAd>& ad) {
    ad->OnAdFullScreenContentOpened = [] {
        Log("HandleRewardedAdOpening event received for RV");
        Kestrova_ByteBrew::Instance->trackRVAd(PlacementRV(), "DefaultAdmobRVID", "Admob");
    };
    ad->OnAdFullScreenContentClosed = [] {
        Log("HandleRewardedVideoAdClosed event received");
        auto* k = Kestrova::Instance.get();
        // Restarts the gap that `OpenAdsComponent` checks before it shows an ad on return to the
        // foreground.
        if (k) k->lastAdShownTime = engine::Clock::UtcNow();
        if (Self()) Self()->loadRewardedVideoAds();
        if (k) k->AdShowingAtTheMoment = false;
        if (auto* me = Self()) {
            // Hands the result to `Update`, which runs the completion in a frame step. The failure
            // callback is dropped, since this ad did reach the screen.
            me->rewardedVideoAdClosed = true;
            me->pendingFailure_ = nullptr;
        }
        if (k) k->enableOpenAdsWhichWereTemporarilyPaused();
    };
    ad->OnAdImpressionRecorded = [] { Log("HandleRewardedVideoAdImpressionRecorded event received"); };
    ad->OnAdClicked = [] {
        Log("HandleRewardedVideoAdClicked event received");
        Fm::Instance->logAdmobData(Fm::AdStatus::AdClick, Fm::AdFormats::RewardedVideo, PlacementRV(),
                                   std::nullopt);
    };
    ad->OnAdFullScreenContentFailed = [](const sdk::AdMob::AdError& error) {
        Log("HandleRewardedAdFailedToShow event received with message: " + error.message);
        // Not left waiting: app-open ads come back and the caller hears of the failure.
        if (auto* k = Kestrova::Instance.get()) k->enableOpenAdsWhichWereTemporarilyPaused();
        if (auto* me = Self()) {
            // Taken out, and both members cleared, before the call: the failure callback may start
            // another show, whose new callbacks must survive this handler.
            auto failed = std::move(me->pendingFailure_);
            me->pendingFailure_ = nullptr;
            me->rewardedVideoAdCallbackAction = nullptr;
            if (failed) failed();
        }
    };
    ad->OnAdPaid = [](const sdk::AdMob::AdValue& value) {
        Log("Admob Ad Paid.");
        if (auto* k = Kestrova::Instance.get()) {
            k->lastAdShownTime = engine::Clock::UtcNow();
            // Marks an ad as on screen, which keeps `checkForOpenAdsOnStateChanged` from asking
            // for an app-open ad; the close handler takes the mark away.
            k->AdShowingAtTheMoment = true;
        }
        AdRevenue::AdmobPaid(Fm::AdFormats::RewardedVideo, PlacementRV(), value, "D0_RV_Imp", true);
    };
}

// ---- Showing ----

bool RVManager::isRewardedVideoAdAvailable() {
    auto* k = Kestrova::Instance.get();
    if (!k) return false;
    if (k->areRewardedAdmob) {
        if (rewardedVideoAd && rewardedVideoAd->CanShowAd()) return true;
        loadRewardedVideoAds();
        Log("Admob RewardedAd is Null");
        return false;
    }
    if (sdk::Max::IsRewardedAdReady(k->ApplovoinRewardedVideoUnitID)) return true;
    loadRewardedVideoAds();
    return false;
}

void RVManager::showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                                     std::function<void()> rewardedFailedCallback) {
    auto* k = Kestrova::Instance.get();
    if (!k || !k->isSDKInitialized()) {
        Log("SDK is not Initialized. Make sure you have called init function.");
        return;
    }
    if (k->areRewardedAdmob && rewardedVideoAd && rewardedVideoAd->CanShowAd()) {
        // Pausing comes before the show because a full-screen ad can change the app's focus, and
        // the return would otherwise ask for an app-open ad on top.
        k->pauseOpenAdsTemporarily();
        // Both callbacks are stored before `Show`, as the ad's own handlers read them.
        rewardedVideoAdCallbackAction = std::move(rewardedAdCompleted);
        pendingFailure_ = std::move(rewardedFailedCallback);
        engine::Ref<RVManager> self(this);
        rewardedVideoAd->Show([self](const sdk::AdMob::Reward&) {
            // Earning the reward only sets the flag; the caller hears of it after the ad has
            // closed.
            if (auto* me = self.get()) me->rewardedVideoAdisCompleted = true;
        });
        return;
    }
    if (!k->areRewardedAdmob && sdk::Max::IsRewardedAdReady(k->ApplovoinRewardedVideoUnitID)) {
        k->pauseOpenAdsTemporarily();
        sdk::Max::ShowRewardedAd(k->ApplovoinRewardedVideoUnitID);
        rewardedVideoAdCallbackAction = std::move(rewardedAdCompleted);
        return;
    }
    // Reached when the chosen network has nothing ready. The caller is told first, then a load is
    // requested for the next attempt.
    if (rewardedFailedCallback) rewardedFailedCallback();
    loadRewardedVideoAds();
}

// ---- MAX events ----

void RVManager::OnRewardedAdLoadedEvent(const std::string&, const sdk::Max::AdInfo&) {
    Log("HandleRewardedVideoAdLoaded event received");
}

void RVManager::OnRewardedAdLoadFailedEvent(const std::string&, const sdk::Max::ErrorInfo&) {
    Log("HandleRewardedAdFailedToLoad event received");
    retryAttempt += 1;
    // The wait doubles with each counted failure up to a ceiling: attempt 1 waits 2 seconds,
    // attempt 3 waits 8, attempt 6 waits 64, and attempt 7 still 64 because the exponent is capped
    // before the power is taken.
    retryDelay = std::pow(2.0, std::min(6, retryAttempt));
    Invoke("loadRewardedVideoAds", retryDelay, [this] { loadRewardedVideoAds(); });
}

void RVManager::OnRewardedAdDisplayedEvent(const std::string&, const sdk::Max::AdInfo& adInfo) {
    Kestrova_ByteBrew::Instance->trackRVAd(PlacementRV(), adInfo.adUnitIdentifier, adInfo.networkName);
}

void RVManager::OnRewardedAdHiddenEvent(const std::string&, const sdk::Max::AdInfo&) {
    Log("HandleRewardedVideoAdClosed event received");
    auto* k = Kestrova::Instance.get();
    if (k) k->lastAdShownTime = engine::Clock::UtcNow();
    loadRewardedVideoAds();
    if (k) k->AdShowingAtTheMoment = false;
    // Pays out only if the reward event has already set the flag by the time the ad is hidden. The
    // flag is cleared first, so one reward cannot pay twice.
    if (rewardedVideoAdCallbackAction && rewardedVideoAdisCompleted) {
        rewardedVideoAdisCompleted = false;
        RunCompletion();
    }
    // Fetched again because the completion callback runs game code, which may have changed the
    // instance since `k` was read.
    if (auto* k2 = Kestrova::Instance.get()) k2->enableOpenAdsWhichWereTemporarilyPaused();
}

void RVManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const sdk::Max::ErrorInfo&,
                                                 const sdk::Max::AdInfo&) {
    // Lifts the pause that `showRewardedVideoAds` set; no hidden event should be relied on for an
    // ad that was not displayed.
    if (auto* k = Kestrova::Instance.get()) k->enableOpenAdsWhichWereTemporarilyPaused();
    Log("OnRewardedAdFailedToDisplayEvent");
}

void RVManager::OnRewardedAdReceivedRewardEvent(const std::string&, const sdk::Max::Reward&,
                                                const sdk::Max::AdInfo&) {
    // `OnRewardedAdHiddenEvent` reads this flag and runs the completion.
    rewardedVideoAdisCompleted = true;
}

void RVManager::OnAdRevenuePaidEvent(const std::string&, const sdk::Max::AdInfo& adInfo) {
    if (auto* k = Kestrova::Instance.get()) {
        k->lastAdShownTime = engine::Clock::UtcNow();
        // Revenue is taken as the sign that an ad is on screen; the hidden event sets this back to
        // false.
        k->AdShowingAtTheMoment = true;
    }
    AdRevenue::MaxPaid(Fm::AdFormats::RewardedVideo, PlacementRV(), adInfo, "D0_RV_Imp", true);
    Log("OnAdRevenuePaidEvent done");
}

void RVManager::onAdClickedEvent(const std::string&, const sdk::Max::AdInfo& adInfo) {
    Fm::Instance->logMaxAdData(Fm::AdStatus::AdClick, Fm::AdFormats::RewardedVideo, PlacementRV(), adInfo);
}

// Clears the static reference only; the held AdMob ad is released in `OnDestroy`.
void RVManager::Reset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(RVManager);
static engine::StaticReset rvManagerReset("RVManager", &RVManager::Reset);

}  // namespace lotbreak
