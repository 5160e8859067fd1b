/*
 * Holds one AdMob rewarded interstitial, shows it on request and tells the caller whether the
 * reward was earned. The ad's events do not run the caller's callbacks themselves: they raise
 * adCompleted, adFailed and invokeLoadCall, and Update acts on these in that order. After a close
 * or a failed show, invokeLoadAd schedules the next load with a growing delay. The first load has
 * to be started from outside, by loadAdmobRVInter or by a show call that finds no ad.
 */
#include "game/services/ads/AdmobRVInter.h"

#include <algorithm>
#include <cmath>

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

AdmobRVInter* Self() {
    return AdmobRVInter::Instance.get();
}

std::string Placement() {
    return Kestrova::Instance ? Kestrova::Instance->Placeholder_RVInter : "";
}

}  // namespace

void AdmobRVInter::Awake() {
    // A second component destroys its whole game object, not just itself; Instance keeps pointing
    // at the first.
    if (Instance && Instance.get() != this) {
        engine::World::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void AdmobRVInter::Update() {
    // Each flag is lowered before its callback runs, so a raise made inside the callback is kept
    // for a later check instead of being wiped.
    if (adCompleted) {
        adCompleted = false;
        if (rvCompletedCallBack) rvCompletedCallBack();
    }
    if (adFailed) {
        adFailed = false;
        if (rvFailedCallBack) rvFailedCallBack();
    }
    if (invokeLoadCall) {
        invokeLoadCall = false;
        invokeLoadAd();
    }
}

void AdmobRVInter::OnDestroy() {
    // This also matters for the duplicate destroyed in Awake, which must not clear the first one's
    // Instance.
    if (Instance.get() != this) return;
    Instance = nullptr;
    DropAd();
}

void AdmobRVInter::Fields(engine::FieldVisitor& v) {
    v.Field("retryAttempt", retryAttempt);
    v.Field("retryDelay", retryDelay);
    v.Field("adCompleted", adCompleted);
    v.Field("adFailed", adFailed);
    v.Field("invokeLoadCall", invokeLoadCall);
    v.Field("adRewarded", adRewarded);
}

void AdmobRVInter::DropAd() {
    if (!_rewardedInterstitialAd) return;
    auto& ad = *_rewardedInterstitialAd;
    // Handlers are cleared before Destroy, so ending the old ad cannot raise flags meant for the
    // next one.
    ad.OnAdPaid = nullptr;
    ad.OnAdImpressionRecorded = nullptr;
    ad.OnAdClicked = nullptr;
    ad.OnAdFullScreenContentOpened = nullptr;
    ad.OnAdFullScreenContentClosed = nullptr;
    ad.OnAdFullScreenContentFailed = nullptr;
    ad.Destroy();
    _rewardedInterstitialAd.reset();
}

void AdmobRVInter::loadAdmobRVInter() {
    Fm::Instance->logAdmobData(Fm::AdStatus::AdRequest, Fm::AdFormats::RewardedInterestitial, std::nullopt,
                               std::nullopt);
    // The old ad goes before the new one is requested, so none is available while the load runs.
    DropAd();
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    engine::Ref<AdmobRVInter> self(this);
    sdk::AdMob::LoadRewardedInterstitial(
        k->AdmobRVInterID, sdk::AdMob::AdRequest{},
        [self](std::shared_ptr<sdk::AdMobFullScreenAd> ad, const std::optional<sdk::AdMob::AdError>& error) {
            // The component may be gone when the load ends; the result is then dropped.
            auto* me = self.get();
            if (!me) return;
            if (!ad || error) {
                Log("rewarded interstitial ad failed to load an ad with error : " +
                    (error ? error->message : std::string("no ad")));
                return;
            }
            Log("Rewarded interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
            me->_rewardedInterstitialAd = ad;
            me->AttachHandlers(ad);
        });
}

void AdmobRVInter::AttachHandlers(const std::shared_ptr<sdk::AdMobFullScreenAd>& ad) {
    ad->OnAdPaid = [](const sdk::AdMob::AdValue& value) {
        Log("Rewarded interstitial ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode +
            ".");
        auto* k = Kestrova::Instance.get();
        Kestrova_ByteBrew::Instance->trackRVAd(Placement(), k ? k->AdmobRVInterID : "", "Admob");
        // The null name means this format has no first-launch event.
        AdRevenue::AdmobPaid(Fm::AdFormats::RewardedInterestitial, Placement(), value, nullptr);
    };
    ad->OnAdImpressionRecorded = [] { Log("Rewarded interstitial ad recorded an impression."); };
    ad->OnAdClicked = [] {
        Log("Rewarded interstitial ad was clicked.");
        Fm::Instance->logAdmobData(Fm::AdStatus::AdClick, Fm::AdFormats::RewardedInterestitial, Placement(),
                                   std::nullopt);
    };
    ad->OnAdFullScreenContentOpened = [] {
        if (auto* k = Kestrova::Instance.get()) k->pauseOpenAdsTemporarily();
    };
    ad->OnAdFullScreenContentClosed = [] {
        if (auto* k = Kestrova::Instance.get()) k->enableOpenAdsWhichWereTemporarilyPaused();
        Log("Rewarded interstitial ad full screen content closed.");
        auto* me = Self();
        if (!me) return;
        // Decides the outcome: a reward reported before the close gives adCompleted, a close
        // without one gives adFailed. adRewarded is lowered so that it cannot count for the next
        // ad.
        if (me->adRewarded) {
            me->adRewarded = false;
            me->adCompleted = true;
        } else {
            me->adFailed = true;
        }
        me->invokeLoadCall = true;
    };
    ad->OnAdFullScreenContentFailed = [](const sdk::AdMob::AdError& error) {
        auto* me = Self();
        if (me) me->adFailed = true;
        Log("Rewarded interstitial ad failed to open full screen content with error : " + error.message);
        if (me) me->invokeLoadCall = true;
    };
}

bool AdmobRVInter::isRewardedIntertitialAvailable() {
    return _rewardedInterstitialAd && _rewardedInterstitialAd->CanShowAd();
}

void AdmobRVInter::showAdmobRVInter(const std::string&, std::function<void()> rewardedAdCompleted,
                                    std::function<void()> rewardedFailedCallback) {
    rvCompletedCallBack = std::move(rewardedAdCompleted);
    rvFailedCallBack = std::move(rewardedFailedCallback);
    if (isRewardedIntertitialAvailable()) {
        engine::Ref<AdmobRVInter> self(this);
        _rewardedInterstitialAd->Show([self](const sdk::AdMob::Reward&) {
            if (auto* me = self.get()) me->adRewarded = true;
        });
        return;
    }
    Log("Admob RV Inter Failed to Show. Either it is Null of is not Able to Show. Trying to Load Again.");
    // With no ad ready, the caller hears of it through the failed callback on an Update, not
    // inside this call.
    adFailed = true;
    invokeLoadCall = true;
}

void AdmobRVInter::invokeLoadAd() {
    retryAttempt += 1;
    // The delay doubles per attempt up to a ceiling: attempt 1 gives 2, attempt 3 gives 8, attempt
    // 6 and later give 64.
    retryDelay = std::pow(2.0, std::min(6, retryAttempt));
    Invoke("loadAdmobRVInter", retryDelay, [this] { loadAdmobRVInter(); });
}

void AdmobRVInter::Reset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(AdmobRVInter);
static engine::StaticReset admobRVInterReset("AdmobRVInter", &AdmobRVInter::Reset);

}  // namespace lotbreak
