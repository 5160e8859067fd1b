/*
 * Loads, shows and reports AdMob app-open ads, and starts the ad networks. Startup initializes
 * AdMob, whose callback runs StartUpDecision; LoadOpenAds fetches an ad, stores it, attaches its
 * handlers and then calls OnLoaded. Display, close and failure events go to the current Instance
 * and its inherited OnDisplayed, OnClosed and OnFailedToPresent steps, while clicks and revenue go
 * to the reports directly.
 */
#include "game/services/ads/AdmobOpenAds.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"
#include "game/services/Kestrova_ByteBrew.h"
#include "game/services/ads/AdRevenue.h"
#include "sdk/Max.h"

namespace lotbreak {
namespace {

using Fm = FirebaseManager;

AdmobOpenAds* Self() {
    return AdmobOpenAds::Instance.get();
}

}  // namespace

void AdmobOpenAds::Awake() {
    engine::World::KeepFirst(Instance, this);
}

void AdmobOpenAds::OnDestroy() {
    if (Instance.get() != this) return;
    Instance = nullptr;
    if (appOpenAd) appOpenAd->Destroy();
}

void AdmobOpenAds::InternalOpeanAdOnStartup() {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    sdk::AdMob::Initialize([](const sdk::AdMob::InitializationStatus&) {
        // Initialization may end later, so both components are looked up again and may be gone by
        // then.
        auto* me = Self();
        auto* kk = Kestrova::Instance.get();
        if (!me || !kk) return;
        // Set before StartUpDecision, so the choice is in force for an ad that the decision may
        // load.
        sdk::AdMob::SetRaiseAdEventsOnMainThread(true);
        me->StartUpDecision();
        Log("Admob SDK Initted.");
        AdmobStarted(*kk);
    });
    // MAX is skipped only when both formats use AdMob; with AdMob interstitials and MAX rewarded
    // ads it is still started.
    if (k->areIntertitialsAdmob && k->areRewardedAdmob) {
        Log("Inters & RV from Admob.");
        return;
    }
    Log("Inters or Rewarded are Max, Initing Max.");
    sdk::Max::SetSdkKey(k->ApplovinSDKKey);
    sdk::Max::SetUserId("USER_ID");
    sdk::Max::SetIsAgeRestrictedUser(k->isChildDirected);
    sdk::Max::SetDoNotSell(k->isChildDirected);
    // The settings and this handler are in place before InitializeSdk, so the start event cannot
    // be missed.
    sdk::Max::OnSdkInitializedEvent() = [](const sdk::Max::SdkConfiguration&) {
        auto* kk = Kestrova::Instance.get();
        if (!kk) return;
        MaxStarted(*kk);
        Log("Max SDK Initted.");
    };
    sdk::Max::InitializeSdk();
}

bool AdmobOpenAds::IsOpenAdAvailable() {
    return FreshEnough(appOpenAd != nullptr);
}

void AdmobOpenAds::LoadOpenAds() {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    adRequest = sdk::AdMob::AdRequest{};
    sdk::AdMob::LoadAppOpen(
        k->AdmobOpenAdID, adRequest,
        [](std::shared_ptr<sdk::AdMobFullScreenAd> ad, const std::optional<sdk::AdMob::AdError>& error) {
            auto* me = Self();
            if (!me) return;
            if (!ad || error) {
                me->OnLoadFailed(error ? error->message : "no ad");
                return;
            }
            engine::Log::Debug("Admob App open ad loaded with response : " +
                               ad->GetResponseInfo().ToString());
            me->appOpenAd = ad;
            // Handlers are attached before OnLoaded, so they are in place should it show the ad at
            // once.
            me->AttachHandlers(ad);
            me->OnLoaded();
        });
}

void AdmobOpenAds::AttachHandlers(const std::shared_ptr<sdk::AdMobFullScreenAd>& ad) {
    // The handlers capture neither the ad nor the component, so the ad does not own itself through
    // its callbacks.
    ad->OnAdPaid = [](const sdk::AdMob::AdValue& value) {
        Log("openAdPaid " + std::to_string(AdRevenue::AdmobValue(value)) + " " + value.currencyCode);
        auto* k = Kestrova::Instance.get();
        AdRevenue::AdmobPaid(Fm::AdFormats::OpenAd, k ? k->Placeholder_OpenAd : "", value, "D0_OpenAd_Imp");
    };
    ad->OnAdImpressionRecorded = [] { engine::Log::Debug("App open ad recorded an impression."); };
    ad->OnAdClicked = [] {
        engine::Log::Debug("App open ad was clicked.");
        auto* k = Kestrova::Instance.get();
        Fm::Instance->logAdmobData(Fm::AdStatus::AdClick, Fm::AdFormats::OpenAd,
                                   k ? k->Placeholder_OpenAd : "", std::nullopt);
    };
    ad->OnAdFullScreenContentOpened = [] {
        if (auto* me = Self()) me->OnDisplayed();
        Kestrova_ByteBrew::Instance->trackOpenAd("DefaultAdmobOpenAdID", "Admob");
    };
    ad->OnAdFullScreenContentClosed = [] {
        auto* me = Self();
        if (!me) return;
        me->OnClosed("", "");
        // A shown ad is spent; dropping it makes IsOpenAdAvailable pass false until another load
        // succeeds.
        me->appOpenAd.reset();
    };
    ad->OnAdFullScreenContentFailed = [](const sdk::AdMob::AdError& error) {
        if (auto* me = Self()) me->OnFailedToPresent(error.message);
    };
}

void AdmobOpenAds::showOpenAdInternal() {
    // Logged before the check, so an attempt without a ready ad counts too.
    Fm::Instance->logAdmobData(Fm::AdStatus::AdRequest, Fm::AdFormats::OpenAd, std::nullopt, std::nullopt);
    if (!appOpenAd || !appOpenAd->CanShowAd()) {
        Log("App open ad is not ready yet.");
        return;
    }
    // Raised only once the ad can show, since the early return above has no step that lowers it.
    ShowBackdrop(true);
    appOpenAd->Show();
}

void AdmobOpenAds::Reset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(AdmobOpenAds);
static engine::StaticReset admobOpenAdsReset("AdmobOpenAds", &AdmobOpenAds::Reset);

}  // namespace lotbreak
