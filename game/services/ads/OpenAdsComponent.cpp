/*
 * Drives the app-open flow that both networks share. Load, close and failure handling mostly
 * raises flags, and `Update` turns them into actions on the next frame step. On the loading scene,
 * a loaded ad, a failure, a refusal or the end of the wait limit leads to the main menu. Later
 * shows come from the return to the foreground, held back by the last-ad time that `OnClosed`
 * writes to the `Kestrova` instance.
 */
#include "game/services/ads/OpenAdsComponent.h"

#include <sstream>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"
#include "game/services/ads/AdmobRVInter.h"
#include "game/services/ads/InterestitialsManager.h"
#include "game/services/ads/MaxBanners.h"
#include "game/services/ads/RVManager.h"
#include "sdk/Max.h"

namespace lotbreak {
namespace {

// This is 14400 seconds; the comparison is strict, so an ad aged exactly 14400 seconds already
// counts as stale.
constexpr double kMaxAdAgeSeconds = 4 * 60 * 60;
constexpr double kForegroundGapSeconds = 30;
constexpr double kShowDelayRealSeconds = 0.2;
constexpr double kReloadDelaySeconds = 1;

// Default stream formatting keeps six significant digits: 1.5 gives "1.5", while 1234567 gives
// "1.23457e+06". Use it for log text only.
std::string NumberText(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

// Starting from the current time keeps the logged age near zero before the first load instead of
// counting from the clock's origin.
OpenAdsComponent::OpenAdsComponent() : loadTime(engine::Clock::UtcNow()) {}

void OpenAdsComponent::Log(const std::string& msg) {
    Kestrova::log(msg);
}

// Answers false when there is no `Kestrova` instance, so callers then raise no scene switch.
bool OpenAdsComponent::OnLoadingScene() const {
    auto* k = Kestrova::Instance.get();
    return k && k->currentActiveSceneName == k->SplashSceneName;
}

void OpenAdsComponent::ShowBackdrop(bool on) {
    auto* k = Kestrova::Instance.get();
    if (auto* bg = k ? k->OpenAdBG.get() : nullptr) bg->SetActive(on);
}

// Each flag is cleared before its action runs, so a request raised during the action is kept.
// `showOpenAds`, for example, may raise `flg_LoadOpenAd` after that check has passed, and the load
// then happens on the next frame.
void OpenAdsComponent::Update() {
    if (OpenAdDismissed) {
        OpenAdDismissed = false;
        ShowBackdrop(false);
    }
    if (CallFromFirebase_StartOpenAdFuntionality) {
        CallFromFirebase_StartOpenAdFuntionality = false;
        startSceneWaitCoroutine();
        InternalOpeanAdOnStartup();
    }
    if (flg_LoadOpenAd) {
        flg_LoadOpenAd = false;
        LoadOpenAds();
    }
    if (flg_showOpenAd) {
        flg_showOpenAd = false;
        showOpenAds();
    }
    // Handled last: when `OnLoaded` raises both the show and the stop flag, the show sequence is
    // started before the menu scene is requested.
    if (flg_stopSceneWaitCoroutines) {
        flg_stopSceneWaitCoroutines = false;
        stopSceneWaitCoroutines();
        LoadFirstScene();
    }
}

void OpenAdsComponent::Fields(engine::FieldVisitor& v) {
    v.Field("isShowingOpenAd", isShowingOpenAd);
    v.Field("OpenAdDismissed", OpenAdDismissed);
    v.Field("loadTime", loadTime);
    v.Field("openAdIsShownOnceOnStart", openAdIsShownOnceOnStart);
    v.Field("CallFromFirebase_StartOpenAdFuntionality", CallFromFirebase_StartOpenAdFuntionality);
    v.Field("flg_LoadOpenAd", flg_LoadOpenAd);
    v.Field("flg_showOpenAd", flg_showOpenAd);
    v.Field("flg_temp", flg_temp);
    v.Field("flg_startSceneWaitCoroutines", flg_startSceneWaitCoroutines);
    v.Field("flg_stopSceneWaitCoroutines", flg_stopSceneWaitCoroutines);
}

void OpenAdsComponent::LoadFirstScene() {
    if (auto* k = Kestrova::Instance.get()) engine::SceneManager::LoadScene(k->MainMenuSceneName);
}

// ---- Wait limit ----

void OpenAdsComponent::startSceneWaitCoroutine() {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    // Cancels an earlier wait first, so at most one time limit is running.
    stopSceneWaitCoroutines();
    AdWaitCoroutine = StartSequence(WaitForAd(k->maxWaitToShowOpenAd));
}

void OpenAdsComponent::stopSceneWaitCoroutines() {
    if (AdWaitCoroutine) StopSequence(AdWaitCoroutine);
    AdWaitCoroutine = {};
}

engine::Seq OpenAdsComponent::WaitForAd(float seconds) {
    co_await engine::Wait(seconds);
    // The sequence is about to end by itself, so the handle is dropped to keep a later stop from
    // acting on a finished wait.
    AdWaitCoroutine = {};
    // If something else has already left the loading scene, loading the menu again would throw the
    // player back to it.
    if (!OnLoadingScene()) co_return;
    Log("Scene Switched after Waiting for Ad. " + NumberText(seconds) + "S");
    LoadFirstScene();
}

// ---- Start-up ----

void OpenAdsComponent::StartUpDecision() {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    if (!k->EnableOpenAds) {
        if (OnLoadingScene()) {
            // Only a flag is raised here; the switch itself, and the cancelling of the wait,
            // happen in `Update`.
            flg_stopSceneWaitCoroutines = true;
            Log("Open Ads are disabled. Cannot Show.");
        }
        return;
    }
    if (!FirebaseManager::Instance->shouldShowOpenAdsBasedOnSessionNo()) {
        if (OnLoadingScene()) flg_stopSceneWaitCoroutines = true;
        return;
    }
    if (!IsOpenAdAvailable()) {
        flg_LoadOpenAd = true;
        MarkStartUpLoad();
        Log("Call sent to load OpenAds.");
    }
}

// `MaxStarted` tests the opposite of the first two flags, so each of those formats loads with its
// own network. With interstitials on AdMob and rewarded on MAX, this call loads interstitials and
// leaves rewarded video to `MaxStarted`.
void OpenAdsComponent::AdmobStarted(const Kestrova& k) {
    if (k.areIntertitialsAdmob)
        if (auto* inter = InterestitialsManager::Instance.get()) inter->loadInterestitials();
    if (k.areRewardedAdmob)
        if (auto* rv = RVManager::Instance.get()) rv->loadRewardedVideoAds();
    if (k.isRVInterAdmob)
        if (auto* rvInter = AdmobRVInter::Instance.get()) rvInter->loadAdmobRVInter();
}

void OpenAdsComponent::MaxStarted(const Kestrova& k) {
    if (!k.areIntertitialsAdmob)
        if (auto* inter = InterestitialsManager::Instance.get()) inter->loadInterestitials();
    if (!k.areRewardedAdmob)
        if (auto* rv = RVManager::Instance.get()) rv->loadRewardedVideoAds();
    if (k.isTestModeEnabled) sdk::Max::ShowMediationDebugger();
    if (auto* banners = MaxBanners::Instance.get()) banners->OnMaxInitialized();
}

// ---- Loads ----

bool OpenAdsComponent::FreshEnough(bool held) {
    // Times are in seconds and only the log is in hours: an ad loaded 12600 seconds ago logs 3.5
    // and passes, and one loaded 14400 seconds ago logs 4 and is refused.
    const double age = engine::Clock::UtcNow() - loadTime;
    Log("IsOpenAdAvailable Values: " + NumberText(age / 3600.0));
    Log(held ? "OpenAd is not Null." : "OpenAd is Null.");
    return held && age < kMaxAdAgeSeconds;
}

void OpenAdsComponent::OnLoadFailed(const std::string& message) {
    Log("Failed to load the open ad. (reason: " + message + ") ");
    // Ends the wait early, since no ad is coming from this load. Outside the loading scene a
    // failure is only logged.
    if (OnLoadingScene()) flg_stopSceneWaitCoroutines = true;
}

void OpenAdsComponent::OnLoaded() {
    loadTime = engine::Clock::UtcNow();
    // An ad that arrives after the wait limit has moved the game on is kept for a later show. The
    // once-only mark stops a second load on the loading scene from showing another ad.
    if (OnLoadingScene() && !openAdIsShownOnceOnStart) {
        flg_stopSceneWaitCoroutines = true;
        openAdIsShownOnceOnStart = true;
        flg_showOpenAd = true;
    }
}

// ---- Shows ----

void OpenAdsComponent::showOpenAds() {
    // A show request without a fresh ad is dropped, not queued: it turns into a load, and the
    // caller has to ask again.
    if (!IsOpenAdAvailable()) {
        flg_LoadOpenAd = true;
        Log("Open Ad is not Available at the moment.");
        return;
    }
    Log("Open Ad Show call Started.");
    if (isShowingOpenAd) {
        Log("Open Ad Not Available, Already Showing. Returning.");
        return;
    }
    StartSequence(ShowAfterDelay());
}

engine::Seq OpenAdsComponent::ShowAfterDelay() {
    co_await engine::WaitRealtime(kShowDelayRealSeconds);
    showOpenAdInternal();
}

void OpenAdsComponent::OnDisplayed() {
    if (auto* k = Kestrova::Instance.get()) {
        if (k->bannerBeingShown) {
            // Records which banner was up, so that `ShowHiddenBannersAgain` brings back just those
            // hidden here and not one the game had already turned off.
            k->OpenAdCheck_BannerBeingShown = true;
            k->hideBanner();
        }
        if (k->BigbannerBeingShown) {
            k->OpenAdCheck_BigBannerBeingShown = true;
            k->hideBigBanner();
        }
    }
    isShowingOpenAd = true;
    Log("Displayed app open ad");
}

// Clears each mark before restoring its banner, so a second call finds nothing to do. Both the
// close and the failed show rely on this.
void OpenAdsComponent::ShowHiddenBannersAgain() {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    if (k->OpenAdCheck_BannerBeingShown) {
        k->OpenAdCheck_BannerBeingShown = false;
        k->ShowBannerAgain();
    }
    if (k->OpenAdCheck_BigBannerBeingShown) {
        k->OpenAdCheck_BigBannerBeingShown = false;
        k->ShowBigBannerAgain();
    }
}

void OpenAdsComponent::OnClosed(const std::string& lastShownIf, const std::string& lastShownElse) {
    Log("Closed app open ad");
    isShowingOpenAd = false;
    if (auto* k = Kestrova::Instance.get()) {
        const double now = engine::Clock::UtcNow();
        if (flg_temp) {
            // The start-up ad does not hold back the first interstitial.
            flg_temp = false;
            // Back-dates the time by the interstitial gap. With `adTimerInter` at 40 and a close
            // at 1000, it stores 960, so 40 seconds seem to have passed already.
            // `shouldShowOpenAdOnAppStateChanged` reads the same value.
            k->lastAdShownTime = now - k->adTimerInter;
            if (!lastShownIf.empty()) Log(lastShownIf);
        } else {
            k->lastAdShownTime = now;
            if (!lastShownElse.empty()) Log(lastShownElse);
        }
    }
    ShowHiddenBannersAgain();
    // `Update` takes the backdrop down on its next pass.
    OpenAdDismissed = true;
    auto* k = Kestrova::Instance.get();
    // The next ad is requested only if more than one may be shown; the delayed call raises the
    // flag and `Update` does the loading.
    if (k && k->ShowMultipleOpenAds)
        Invoke("delayLoadCall", kReloadDelaySeconds, [this] { flg_LoadOpenAd = true; });
}

// The last-ad time stays as it was, because no ad was seen. On the loading scene the game moves on
// to the menu.
void OpenAdsComponent::OnFailedToPresent(const std::string& message) {
    Log("Failed to present the ad (reason: " + message + ") ");
    ShowHiddenBannersAgain();
    if (OnLoadingScene()) flg_stopSceneWaitCoroutines = true;
    OpenAdDismissed = true;
}

// ---- Return to the foreground ----

bool OpenAdsComponent::shouldShowOpenAdOnAppStateChanged() {
    auto* k = Kestrova::Instance.get();
    if (!k) return false;
    const double since = engine::Clock::UtcNow() - k->lastAdShownTime;
    Log("Pause OpenAds Value is:" + std::string(k->pauseOpenAds ? "True" : "False") +
        " & LastAdShow Time: " + NumberText(since));
    // The gap must be exceeded: 30 seconds since the last ad is refused, 31 passes. The session
    // rule is asked last, only when the gap and pause checks have passed.
    return since > kForegroundGapSeconds && !k->pauseOpenAds &&
           FirebaseManager::Instance->shouldShowOpenAdsBasedOnSessionNo();
}

void OpenAdsComponent::checkForOpenAdsOnStateChanged(bool focus) {
    auto* k = Kestrova::Instance.get();
    if (!k) return;
    // Worked out before `focus` is looked at, so losing focus also logs the decision values.
    const bool allowed = shouldShowOpenAdOnAppStateChanged();
    if (focus && k->ShowMultipleOpenAds && allowed && !k->AdShowingAtTheMoment) {
        flg_showOpenAd = true;
        k->Placeholder_OpenAd = "OnResume";
        Log("Showing OpenAd on State Changed.");
        return;
    }
    auto text = [](bool b) { return std::string(b ? "True" : "False"); };
    // The three values are multiple ads allowed, the gap, pause and session result, and no other
    // ad showing. "True : False : True" points to the middle one; three times "True" means focus
    // was lost.
    Log("Cannot Show Open Ads on State Changed." + text(k->ShowMultipleOpenAds) + " : " + text(allowed) +
        " : " + text(!k->AdShowingAtTheMoment));
}

}  // namespace lotbreak
