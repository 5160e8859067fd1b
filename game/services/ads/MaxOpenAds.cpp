/*
 * Serves app-open ads from MAX and starts the ad SDKs: MAX on every startup call, AdMob only when
 * the facade assigns it at least one format. Start connects MAX's app-open events to the component
 * that holds Instance, and the handlers pass them on to common steps such as OnDisplayed, OnLoaded
 * and OnClosed, adding the reports. The first load result after a startup request is treated
 * specially, through a flag that is used once.
 */
#include "game/services/ads/MaxOpenAds.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"
#include "game/services/Kestrova_ByteBrew.h"
#include "game/services/ads/AdRevenue.h"
#include "sdk/AdMob.h"

namespace lotbreak {
namespace {

using Fm = FirebaseManager;

MaxOpenAds* Self() {
    return MaxOpenAds::Instance.get();
}

}  // namespace

void MaxOpenAds::Awake() {
    engine::World::KeepFirst(Instance, this);
}

void MaxOpenAds::Start() {
    if (Instance.get() != this) return;  // a later copy, going away
    auto& e = sdk::Max::AppOpenEvents();
    // Each handler looks up the component when the event fires, so events without a holder are
    // dropped.
    e.OnAdDisplayedEvent = [](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) Self()->HandleAdDidPresentFullScreenContent(u, i);
    };
    e.OnAdDisplayFailedEvent = [](const std::string& u, const sdk::Max::ErrorInfo& err,
                                  const sdk::Max::AdInfo& i) {
        if (Self()) Self()->HandleAdFailedToPresentFullScreenContent(u, err, i);
    };
    e.OnAdHiddenEvent = [](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) Self()->HandleAdDidDismissFullScreenContent(u, i);
    };
    e.OnAdLoadFailedEvent = [](const std::string& u, const sdk::Max::ErrorInfo& err) {
        if (Self()) Self()->onOpenAdFailed(u, err);
    };
    e.OnAdLoadedEvent = [](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) Self()->onOpenAdLoaded(u, i);
    };
    e.OnAdRevenuePaidEvent = [](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) Self()->OnAdRevenuePaidEvent(u, i);
    };
    e.OnAdClickedEvent = [](const std::string& u, const sdk::Max::AdInfo& i) {
        if (Self()) Self()->onClick(u, i);
    };
}

void MaxOpenAds::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void MaxOpenAds::Fields(engine::FieldVisitor& v) {
    // The base visits its own fields first; without this call they would be left out.
    OpenAdsComponent::Fields(v);
    v.Field("flg_loadOpenAdonStartUpForInterLoading", flg_loadOpenAdonStartUpForInterLoading);
}

void MaxOpenAds::InternalOpeanAdOnStartup() {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    // Key, consent, user and age settings come before InitializeSdk so that MAX starts with them
    // in place.
    sdk::Max::SetSdkKey(k->ApplovinSDKKey);
    sdk::Max::SetHasUserConsent(true);
    sdk::Max::SetUserId("USER_ID");
    sdk::Max::SetIsAgeRestrictedUser(k->isChildDirected);
    // Assigned before InitializeSdk, so the completion cannot arrive without a handler. Component
    // and facade are looked up afresh because either may be gone by then.
    sdk::Max::OnSdkInitializedEvent() = [](const sdk::Max::SdkConfiguration&) {
        auto* me = Self();
        auto* kk = Kestrova::Instance.get();
        if (!me || !kk) return;
        Log("Max SDK Initted.");
        me->StartUpDecision();
        MaxStarted(*kk);
    };
    sdk::Max::InitializeSdk();
    // One flag is enough: with only isRVInterAdmob true AdMob is still started. With all four
    // false the method ends here and only MAX runs.
    if (!(k->isBannerAdmob || k->areRewardedAdmob || k->areIntertitialsAdmob || k->isRVInterAdmob)) {
        Log("Admob Not Inited for Banners.");
        return;
    }
    // Set before Initialize so that AdMob's events arrive on the main thread, where its handlers
    // can touch engine components.
    sdk::AdMob::SetRaiseAdEventsOnMainThread(true);
    sdk::AdMob::Initialize([](const sdk::AdMob::InitializationStatus&) {
        auto* kk = Kestrova::Instance.get();
        if (!kk) return;
        Log(kk->areIntertitialsAdmob || kk->areRewardedAdmob ? "Admob Inited for Inters or Rewarded."
                                                             : "Admob Inited for Banners.");
        AdmobStarted(*kk);
    });
}

bool MaxOpenAds::IsOpenAdAvailable() {
    auto* k = Kestrova::Instance.get();
    // The null test comes first, so a missing facade passes false to FreshEnough instead of being
    // dereferenced.
    return FreshEnough(k && sdk::Max::IsAppOpenAdReady(k->ApplovinOpenAdID));
}

void MaxOpenAds::LoadOpenAds() {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    Log("Loading Open Ads. ");
    sdk::Max::LoadAppOpenAd(k->ApplovinOpenAdID);
}

void MaxOpenAds::showOpenAdInternal() {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    // Logged before the readiness test, so the request count includes attempts that find no ad.
    Fm::Instance->logMaxAdData(Fm::AdStatus::AdRequest, Fm::AdFormats::OpenAd, k->Placeholder_OpenAd,
                               std::nullopt);
    if (!sdk::Max::IsAppOpenAdReady(k->ApplovinOpenAdID)) {
        Log("Cannot Show OpenAd, Either its Null of Its Not Loaded.");
        return;
    }
    // The backdrop goes up only after the readiness test; raised earlier, it would stay on screen
    // when no ad follows.
    ShowBackdrop(true);
    sdk::Max::ShowAppOpenAd(k->ApplovinOpenAdID);
}

void MaxOpenAds::HandleAdDidPresentFullScreenContent(const std::string&, const sdk::Max::AdInfo& adInfo) {
    OnDisplayed();
    Kestrova_ByteBrew::Instance->trackOpenAd(adInfo.adUnitIdentifier, adInfo.networkName);
}

void MaxOpenAds::HandleAdFailedToPresentFullScreenContent(const std::string&,
                                                          const sdk::Max::ErrorInfo& error,
                                                          const sdk::Max::AdInfo&) {
    OnFailedToPresent(error.message);
}

void MaxOpenAds::HandleAdDidDismissFullScreenContent(const std::string&, const sdk::Max::AdInfo&) {
    OnClosed("Setting LAST at HandleAdDidDismissFullScreenContent if ",
             "Setting LAST at HandleAdDidDismissFullScreenContent else ");
}

void MaxOpenAds::onOpenAdFailed(const std::string&, const sdk::Max::ErrorInfo& error) {
    OnLoadFailed(error.message);
    // Only the startup request has the extra step below; ordinary load failures end here.
    if (!flg_loadOpenAdonStartUpForInterLoading) return;
    flg_loadOpenAdonStartUpForInterLoading = false;
    // Moves the last-ad time back by one full interval, so the wait counts as already served. If
    // adTimerInter were 30 s and the failure came at 12:00:00, the stored time would be 11:59:30.
    if (auto* k = Kestrova::Instance.get()) k->lastAdShownTime = engine::Clock::UtcNow() - k->adTimerInter;
    Log("Setting LAST at onOpenAdFailed");
}

void MaxOpenAds::onOpenAdLoaded(const std::string&, const sdk::Max::AdInfo&) {
    OnLoaded();
    // On success the startup request leaves the last-ad time alone and raises flg_temp instead.
    // The startup flag is lowered, so later loads skip this step.
    if (flg_loadOpenAdonStartUpForInterLoading) {
        flg_temp = true;
        flg_loadOpenAdonStartUpForInterLoading = false;
    }
}

void MaxOpenAds::OnAdRevenuePaidEvent(const std::string&, const sdk::Max::AdInfo& adInfo) {
    auto* k = Kestrova::Instance.get();
    // A missing facade gives an empty placement, and the revenue is still reported.
    AdRevenue::MaxPaid(Fm::AdFormats::OpenAd, k ? k->Placeholder_OpenAd : "", adInfo, "D0_OpenAd_Imp");
}

void MaxOpenAds::onClick(const std::string&, const sdk::Max::AdInfo& adInfo) {
    auto* k = Kestrova::Instance.get();
    Fm::Instance->logMaxAdData(Fm::AdStatus::AdClick, Fm::AdFormats::OpenAd, k ? k->Placeholder_OpenAd : "",
                               adInfo);
}

// Clears the static pointer that the event handlers go through.
void MaxOpenAds::Reset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(MaxOpenAds);
static engine::StaticReset maxOpenAdsReset("MaxOpenAds", &MaxOpenAds::Reset);

}  // namespace lotbreak
