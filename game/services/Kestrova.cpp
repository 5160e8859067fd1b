/*
 * Gives the game one entry point for ads, banners, analytics, remote values, consent, the review
 * prompt and app updates. Start writes the run-time switches and asks for consent; the outcome
 * leads to Firebase, to the privacy panel or out of the splash scene. initKestrova must come
 * before the ads, because the show calls test the flags it raises. Requests are then routed to
 * AdMob or MAX managers by flags such as isBannerAdmob. The pauseOpenAds flag is shared by the
 * review, banner-click and update flows, and holds back app-open ads when focus returns.
 */
#include "game/services/Kestrova.h"

#include <memory>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/ScriptHooks.h"
#include "engine/ScriptMethods.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/services/GooglePlayReviewManager.h"
#include "game/services/PrivacyManager.h"
#include "game/services/ads/AdmobBanners.h"
#include "game/services/ads/AdmobOpenAds.h"
#include "game/services/ads/AdmobRVInter.h"
#include "game/services/ads/InterestitialsManager.h"
#include "game/services/ads/MaxBanners.h"
#include "game/services/ads/MaxOpenAds.h"
#include "game/services/ads/RVManager.h"
#include "sdk/AdDisplay.h"
#include "sdk/AdRequestLog.h"
#include "sdk/AppSettings.h"

namespace lotbreak {
namespace {

constexpr const char* kLogPrefix = "Kestrova: ";
constexpr const char* kNotInitialized =
    "!!!!SDK is not Initialized. Make sure you have called init funtion.!!!";
// Changing this key would orphan the stored value: getUserReviewValue would read 0 again, and the
// rating dialog could be offered to players who had already answered.
constexpr const char* kReviewedKey = "userhasreviewed";
constexpr double kOpenAdsPauseSeconds = 15;

// Without a review manager, in-app review counts as disabled.
bool InAppReviewEnabled() {
    auto* review = GooglePlayReviewManager::Instance.get();
    return review && review->EnableInAppReview;
}

}  // namespace

// Gives canShowInterBecauseOfTimeCheck a real time to measure from before Start has run; Start
// then sets it afresh.
Kestrova::Kestrova() : lastAdShownTime(engine::Clock::UtcNow()) {}

void Kestrova::Awake() {
    // A false answer means this copy is not the one kept, so it leaves without loading the IDs.
    if (!engine::World::KeepFirst(Instance, this)) return;
    LoadUnitIdsFromSettings();
}

// The IDs come from the app settings when the kept facade awakes; Fields does not visit them.
void Kestrova::LoadUnitIdsFromSettings() {
    AdmobOpenAdID = sdk::AppSettings::Get("AdmobOpenAdID");
    AdmobBannerID = sdk::AppSettings::Get("AdmobBannerID");
    AdmobBigBannerID = sdk::AppSettings::Get("AdmobBigBannerID");
    AdmobInterID = sdk::AppSettings::Get("AdmobInterID");
    AdmobRVideoID = sdk::AppSettings::Get("AdmobRVideoID");
    AdmobRVInterID = sdk::AppSettings::Get("AdmobRVInterID");
    ApplovinSDKKey = sdk::AppSettings::Get("ApplovinSDKKey");
    ApplovinOpenAdID = sdk::AppSettings::Get("ApplovinOpenAdID");
    ApplovinBannerUnitID = sdk::AppSettings::Get("ApplovinBannerUnitID");
    ApplovinBigBannerUnitID = sdk::AppSettings::Get("ApplovinBigBannerUnitID");
    ApplovoinInterestitialUnitID = sdk::AppSettings::Get("ApplovoinInterestitialUnitID");
    ApplovoinRewardedVideoUnitID = sdk::AppSettings::Get("ApplovoinRewardedVideoUnitID");
}

void Kestrova::Start() {
    if (Instance.get() != this) return;  // a later copy, going away
    log("Start Method Called.");
    // The splash scene is taken as current until the first scene-loaded call.
    // LeaveLoadingSceneWithoutServices compares against this name.
    currentActiveSceneName = SplashSceneName;
    // The listener holds a Ref and not a raw pointer, so a scene load after this object is gone
    // finds null. A disabled facade ignores scene loads as well.
    engine::Ref<Kestrova> self(this);
    engine::SceneManager::AddSceneLoaded(this, [self](const std::string& scene) {
        if (auto* k = self.get(); k && k->isActiveAndEnabled()) k->OnSceneLoaded(scene);
    });
    engine::Platform::Get().SetScreenSleep(false);
    // This has to come before the consent request. It clears AdsSDKInitialized and
    // SDKInitCallSent, so running it after consent had led on to initialisation would undo that.
    WriteStartValues();
    startConsenting();
}

// Whatever these fields held before Start is overwritten here: UserReviewLevelNo becomes 3 and
// maxWaitToShowOpenAd becomes 10, for instance. To change a start value, change it here. Fields
// that are not listed, such as EnableBannerOnInit, EnableLogs and isRVInterAdmob, keep what they
// had.
void Kestrova::WriteStartValues() {
    DoubleBannerAds = false;
    EnableOpenAds = true;
    EnableNoInternetCheck = false;
    AdShowingAtTheMoment = false;
    EnableQualityControl = false;
    lastAdShownTime = engine::Clock::UtcNow();
    // With 0, the interstitial time check passes as soon as the clock has moved past
    // lastAdShownTime; a larger value has to be set to space the ads out.
    adTimerInter = 0;
    enableFirebaseLogs = true;
    AdsSDKInitialized = false;
    UserReviewLevelNo = 3;
    isBannerAdmob = false;
    isBannerAdaptive = true;
    bannerCalledBeforeInit = false;
    bannerHideCallSent = false;
    bigBannerHideCallSent = false;
    bannerBeingShown = false;
    BigbannerBeingShown = false;
    isOpenAdsAdmob = false;
    ShowMultipleOpenAds = false;
    maxWaitToShowOpenAd = 10;
    isTestModeEnabled = true;
    OpenAdCheck_BannerBeingShown = false;
    OpenAdCheck_BigBannerBeingShown = false;
    EnableForceUpdate = false;
    SDKInitCallSent = false;
}

void Kestrova::Update() {
    if (Instance.get() != this) return;  // a later copy, going away
    if (StartFirebaseInitialization) {
        // Lowered before the call, so that a request raised while InitializeFirebase runs is kept
        // for the next update and not wiped out afterwards.
        StartFirebaseInitialization = false;
        FirebaseManager::Instance->InitializeFirebase();
    }
    // A request made by a tap of this frame (input comes before updates) waits for the next one.
    if (flg_openGoogleReviewDialog && engine::Time::frameCount > reviewRequestFrame_) {
        flg_openGoogleReviewDialog = false;
        if (auto* review = GooglePlayReviewManager::Instance.get())
            review->ShowRateUsDialog();
        else
            log("Review manager is not available.");
    }
}

void Kestrova::OnDestroy() {
    // A duplicate being destroyed must not unregister the facade that was kept.
    if (Instance.get() == this) Instance = nullptr;
}

void Kestrova::Fields(engine::FieldVisitor& v) {
    v.Field("sdkVersion", sdkVersion);
    v.Field("SplashSceneName", SplashSceneName);
    v.Field("MainMenuSceneName", MainMenuSceneName);
    v.Field("GetValuesFromFirebase", GetValuesFromFirebase);
    v.Field("EnableLogs", EnableLogs);
    v.Field("DoubleBannerAds", DoubleBannerAds);
    v.Field("EnableOpenAds", EnableOpenAds);
    v.Field("EnableNoInternetCheck", EnableNoInternetCheck);
    v.Field("Placeholder_Banner", Placeholder_Banner);
    v.Field("Placeholder_BigBanner", Placeholder_BigBanner);
    v.Field("Placeholder_RVInter", Placeholder_RVInter);
    v.Field("Placeholder_Inter", Placeholder_Inter);
    v.Field("Placeholder_RV", Placeholder_RV);
    v.Field("Placeholder_OpenAd", Placeholder_OpenAd);
    v.Field("EnableBannerOnInit", EnableBannerOnInit);
    v.Field("_collapseableBanner", _collapseableBanner);
    v.Field("_adaptiveBanner", _adaptiveBanner);
    v.Field("isChildDirected", isChildDirected);
    v.Field("areIntertitialsAdmob", areIntertitialsAdmob);
    v.Field("areRewardedAdmob", areRewardedAdmob);
    v.Field("isBannerClicked", isBannerClicked);
    v.Field("OpenAdBG", OpenAdBG);
    v.Field("RateUsDialog", RateUsDialog);
    v.Field("NoInternetDialog", NoInternetDialog);
    v.Field("AdShowingAtTheMoment", AdShowingAtTheMoment);
    v.Field("EnableQualityControl", EnableQualityControl);
    v.Field("currentActiveSceneName", currentActiveSceneName);
    v.Field("lastAdShownTime", lastAdShownTime);
    v.Field("adTimerInter", adTimerInter);
    v.Field("enableFirebaseLogs", enableFirebaseLogs);
    v.Field("AdsSDKInitialized", AdsSDKInitialized);
    v.Field("UserReviewLevelNo", UserReviewLevelNo);
    v.Field("isBannerAdmob", isBannerAdmob);
    v.Field("isBannerAdaptive", isBannerAdaptive);
    v.Field("isBannerCollapseable", isBannerCollapseable);
    v.Field("bannerCalledBeforeInit", bannerCalledBeforeInit);
    v.Field("isRVInterAdmob", isRVInterAdmob);
    v.Field("bannerHideCallSent", bannerHideCallSent);
    v.Field("bigBannerHideCallSent", bigBannerHideCallSent);
    v.Field("bannerBeingShown", bannerBeingShown);
    v.Field("BigbannerBeingShown", BigbannerBeingShown);
    v.Field("isOpenAdsAdmob", isOpenAdsAdmob);
    v.Field("ShowMultipleOpenAds", ShowMultipleOpenAds);
    v.Field("maxWaitToShowOpenAd", maxWaitToShowOpenAd);
    v.Field("isTestModeEnabled", isTestModeEnabled);
    v.Field("OpenAdCheck_BannerBeingShown", OpenAdCheck_BannerBeingShown);
    v.Field("OpenAdCheck_BigBannerBeingShown", OpenAdCheck_BigBannerBeingShown);
    v.Field("EnableForceUpdate", EnableForceUpdate);
    v.Field("SDKInitCallSent", SDKInitCallSent);
    v.Field("logOnce", logOnce);
    v.Field("StartFirebaseInitialization", StartFirebaseInitialization);
    v.Field("privacyPolicyGO", privacyPolicyGO);
    v.Field("runOnce", runOnce);
    v.Field("flg_openGoogleReviewDialog", flg_openGoogleReviewDialog);
    v.Field("pauseOpenAds", pauseOpenAds);
    v.Field("RVInterObj", RVInterObj);
}

// ---- Initialisation ----

void Kestrova::initKestrova(sdk::AdMob::AdPosition AdmobBannerPosition,
                            sdk::Max::AdViewPosition bannerPosition, bool) {
    // The positions are stored in the banner managers before initAdsSDKs runs, because that call
    // may show a banner straight away and reads them back from there. An absent manager is
    // skipped, and initAdsSDKs then uses its own bottom defaults.
    engine::Log::Debug("SDK VERSION: " + sdkVersion);
    if (auto* m = MaxBanners::Instance.get()) m->CurrentSimpleBannerPosition = bannerPosition;
    if (auto* a = AdmobBanners::Instance.get()) {
        a->CurrentSimpleBannerPosition = AdmobBannerPosition;
        a->CurrentSimpleBannerSize = sdk::AdMob::AdSize::Banner();
    }
    initAdsSDKs();
}

void Kestrova::initAdsSDKs() {
    // Once runOnce is set, a repeated call ends here, so the review ticket, the version event, the
    // update check and the opening banner are not started again.
    if (runOnce) return;
    // The platform's quality-control class is not part of this build.
    if (EnableQualityControl) log("QualityControl is not available on this platform; QC not started.");
    // The review ticket is prepared once, here; absent review manager, there is nothing to prepare.
    if (auto* review = GooglePlayReviewManager::Instance.get()) review->loadData();
    runOnce = true;
    logEventWithStringValueParameter("SDKInfo", "Version", sdkVersion);
    if (EnableForceUpdate)
        startCheckingForAnUpdate();
    else
        log("App Update is Disabled.");
    // The two flags guard different calls: the rewarded paths test SDKInitCallSent, while
    // interstitials, big banners and the app-open check on focus test AdsSDKInitialized. Raising
    // them together keeps those paths in agreement.
    SDKInitCallSent = true;
    AdsSDKInitialized = true;
    if (EnableBannerOnInit || bannerCalledBeforeInit) {
        auto* a = AdmobBanners::Instance.get();
        auto* m = MaxBanners::Instance.get();
        // The internal method is called directly, so this opening banner is not entered in the ad
        // request log. It uses the size and positions held by the managers, is never collapsable
        // here, and is adaptive.
        ShowBannerInternal(Placeholder_Banner, a ? a->CurrentSimpleBannerSize : sdk::AdMob::AdSize::Banner(),
                           a ? a->CurrentSimpleBannerPosition : sdk::AdMob::AdPosition::Bottom,
                           m ? m->CurrentSimpleBannerPosition : sdk::Max::AdViewPosition::BottomCenter, false,
                           true);
        bannerCalledBeforeInit = false;
        if (SDKInitSuccessCallback) SDKInitSuccessCallback();
        log("Show Banner Called Before Init.");
    }
}

void Kestrova::setFirebaseRemoteFuntionsForGameLogic(FirebaseManager::CustomDefaultsFunction custom,
                                                     std::function<void()> pull) {
    FirebaseManager::Instance->setFirebaseRemoteValuesGameLogicFN(std::move(custom), std::move(pull));
}

// Logs the notice and then asks the platform to quit. Callers still return normally afterwards and
// do not count on Quit ending their function.
void Kestrova::QuitNotInitialized() {
    log(kNotInitialized);
    engine::Platform::Get().Quit();
}

// ---- Full-screen ads ----

bool Kestrova::ShowInterestitial(const std::string& placeHolderName, std::function<void()> interAdClosed) {
    // The result is the interstitial manager's own answer, or false when the connectivity check
    // stops the request or the manager is absent. In those two cases interAdClosed is not called
    // from here, so a caller has to go by the result.
    Placeholder_Inter = placeHolderName;
    // Recorded ahead of the checks, so the log also holds requests that never reached an ad
    // manager.
    sdk::AdRequestLog::Record(sdk::AdFormat::Interstitial, placeHolderName);
    if (!isInternetAvailable()) return false;
    // The flag is read from the registered facade and not from this object; with none registered,
    // the call is treated as not initialised and leads to the quit below.
    if (Instance && Instance->AdsSDKInitialized) {
        auto* inter = InterestitialsManager::Instance.get();
        return inter ? inter->ShowInterestitial(std::move(interAdClosed)) : false;
    }
    QuitNotInitialized();
    return false;
}

void Kestrova::showRewardedVideoAds(const std::string& placeHolderName,
                                    std::function<void()> rewardedAdCompleted,
                                    std::function<void()> rewardedFailedCallback) {
    // The record is made here and not in ShowRewardedInternal, because showRVInter falls back to
    // that method after recording its own format. One request therefore gives one record.
    sdk::AdRequestLog::Record(sdk::AdFormat::Rewarded, placeHolderName);
    ShowRewardedInternal(placeHolderName, std::move(rewardedAdCompleted), std::move(rewardedFailedCallback));
}

void Kestrova::ShowRewardedInternal(const std::string& placeHolderName, std::function<void()> completed,
                                    std::function<void()> failed) {
    Placeholder_RV = placeHolderName;
    // SDKInitCallSent is raised by initAdsSDKs. Before that, the call drops through to the last
    // line, which logs the notice and quits the app.
    if (SDKInitCallSent) {
        if (!isInternetAvailable()) return;
        if (auto* rv = RVManager::Instance.get())
            rv->showRewardedVideoAds(std::move(completed), std::move(failed));
        else if (failed)
            failed();  // nothing can be ready without the component
        return;
    }
    if (!AdsSDKInitialized) QuitNotInitialized();
}

void Kestrova::showRVInter(const std::string& placeHolderName, std::function<void()> rewardedAdCompleted,
                           std::function<void()> rewardedFailedCallback) {
    Placeholder_RVInter = placeHolderName;
    sdk::AdRequestLog::Record(sdk::AdFormat::RewardedInterstitial, placeHolderName);
    if (SDKInitCallSent) {
        if (!isInternetAvailable()) return;
        auto* rvInter = AdmobRVInter::Instance.get();
        // The AdMob rewarded interstitial needs both the flag and a live component. Otherwise a
        // normal rewarded video stands in under the same placeholder name, which
        // ShowRewardedInternal also writes to Placeholder_RV, and the connectivity check runs a
        // second time there.
        if (isRVInterAdmob && rvInter)
            rvInter->showAdmobRVInter(placeHolderName, std::move(rewardedAdCompleted),
                                      std::move(rewardedFailedCallback));
        else
            ShowRewardedInternal(placeHolderName, std::move(rewardedAdCompleted),
                                 std::move(rewardedFailedCallback));
        return;
    }
    if (!AdsSDKInitialized) QuitNotInitialized();
}

// ---- Banners ----

void Kestrova::ShowBanner(const std::string& BannerAdPlaceholderName, sdk::AdMob::AdSize AdmobAdsize,
                          sdk::AdMob::AdPosition AdmobAdPosition, sdk::Max::AdViewPosition bannerPosition,
                          bool collapsableBanner, bool adaptiveBanner) {
    // ShowBannerAgain and the opening banner go straight to ShowBannerInternal, so repeats made by
    // the facade itself are not recorded as new requests.
    sdk::AdRequestLog::Record(sdk::AdFormat::Banner, BannerAdPlaceholderName);
    ShowBannerInternal(BannerAdPlaceholderName, AdmobAdsize, AdmobAdPosition, bannerPosition,
                       collapsableBanner, adaptiveBanner);
}

void Kestrova::ShowBannerInternal(const std::string& placeholder, sdk::AdMob::AdSize size,
                                  sdk::AdMob::AdPosition admobPosition, sdk::Max::AdViewPosition maxPosition,
                                  bool collapsable, bool adaptive) {
    // Stored before the connectivity check, so ShowBannerAgain can repeat this request even when
    // it was stopped there.
    Placeholder_Banner = placeholder;
    _collapseableBanner = collapsable;
    _adaptiveBanner = adaptive;
    if (!isInternetAvailable()) return;
    if (isBannerAdmob) {
        if (auto* a = AdmobBanners::Instance.get()) a->ShowBanner(size, admobPosition, collapsable, adaptive);
    } else if (auto* m = MaxBanners::Instance.get()) {
        // MAX receives just the position and the adaptive flag; the size and the collapsable flag
        // have an effect on the AdMob side alone.
        m->ShowBanner(maxPosition, adaptive);
    }
}

void Kestrova::ShowBannerAgain() {
    // Rebuilds the last request from stored state: the placeholder and style flags come from the
    // facade, the size and positions from the managers. The fallbacks merely fill the arguments
    // when a manager is missing, since ShowBannerInternal shows nothing on a network whose manager
    // is absent.
    auto* a = AdmobBanners::Instance.get();
    auto* m = MaxBanners::Instance.get();
    ShowBannerInternal(Placeholder_Banner, a ? a->CurrentSimpleBannerSize : sdk::AdMob::AdSize::Banner(),
                       a ? a->CurrentSimpleBannerPosition : sdk::AdMob::AdPosition::Top,
                       m ? m->CurrentSimpleBannerPosition : sdk::Max::AdViewPosition::TopCenter,
                       _collapseableBanner, _adaptiveBanner);
}

void Kestrova::ShowBigBannerAgain() {
    // Works like ShowBannerAgain, with the position kept apart from the simple banner's in
    // CurrentBigBannerPosition. It passes the same initialisation test as a first request, so it
    // must not be called before initAdsSDKs.
    auto* a = AdmobBanners::Instance.get();
    auto* m = MaxBanners::Instance.get();
    ShowBigBannerInternal(Placeholder_BigBanner,
                          a ? a->CurrentBigBannerPosition : sdk::AdMob::AdPosition::BottomLeft,
                          m ? m->CurrentBigBannerPosition : sdk::Max::AdViewPosition::BottomLeft);
}

void Kestrova::hideBanner() {
    // The network is chosen by the flag's value now, not by the one in force when the banner was
    // shown. Changing isBannerAdmob while a banner is up would send the hide to the other manager,
    // so hide first and switch afterwards.
    if (isBannerAdmob) {
        if (auto* a = AdmobBanners::Instance.get()) a->hideBanner();
    } else if (auto* m = MaxBanners::Instance.get()) {
        m->hideBanner();
    }
}

void Kestrova::hideBigBanner() {
    if (isBannerAdmob) {
        if (auto* a = AdmobBanners::Instance.get()) a->hideBigBanner();
    } else if (auto* m = MaxBanners::Instance.get()) {
        m->hideBigBanner();
    }
}

void Kestrova::showBigBanner(const std::string& BannerAdPlaceholderName,
                             sdk::AdMob::AdPosition AdmobAdPosition,
                             sdk::Max::AdViewPosition bannerPosition) {
    sdk::AdRequestLog::Record(sdk::AdFormat::BigBanner, BannerAdPlaceholderName);
    ShowBigBannerInternal(BannerAdPlaceholderName, AdmobAdPosition, bannerPosition);
}

void Kestrova::ShowBigBannerInternal(const std::string& placeholder, sdk::AdMob::AdPosition admobPosition,
                                     sdk::Max::AdViewPosition maxPosition) {
    // The name is kept before the initialisation test, for ShowBigBannerAgain to use.
    Placeholder_BigBanner = placeholder;
    // Stricter than ShowBannerInternal, which has no such test: a big banner requested before
    // initAdsSDKs makes the app quit. The connectivity check is not made on this path.
    if (!AdsSDKInitialized) {
        QuitNotInitialized();
        return;
    }
    if (isBannerAdmob) {
        if (auto* a = AdmobBanners::Instance.get()) a->showBigBanner(admobPosition);
    } else if (auto* m = MaxBanners::Instance.get()) {
        m->showBigBanner(maxPosition);
    }
}

// ---- Availability ----

bool Kestrova::isRewardedVideoAvailable() {
    // A missing component reads as no ad available, so callers need no null check of their own;
    // the two queries below follow the same rule.
    auto* rv = RVManager::Instance.get();
    return rv && rv->isRewardedVideoAdAvailable();
}

bool Kestrova::isInterestitialAvailable() {
    auto* inter = InterestitialsManager::Instance.get();
    return inter && inter->isInterestitialReadyToShow();
}

bool Kestrova::isRewardedInterestitialAvailble() {
    auto* rvInter = AdmobRVInter::Instance.get();
    return rvInter && rvInter->isRewardedIntertitialAvailable();
}

bool Kestrova::canShowInterBecauseOfTimeCheck() {
    // The comparison is strict: with adTimerInter at 30, an elapsed 30 is refused and 30.5 passes.
    // Asking does not restart the interval, because lastAdShownTime is left untouched here.
    const double elapsed = engine::Clock::UtcNow() - lastAdShownTime;
    log("LastAdShow Time: " + std::to_string(elapsed) + "/" + std::to_string(adTimerInter));
    return elapsed > adTimerInter;
}

// ---- Analytics and remote values ----

void Kestrova::logEvent(const std::string& eventName) {
    FirebaseManager::Instance->logEvent(eventName);
}

void Kestrova::logEventWithStringValueParameter(const std::string& eventName,
                                                const std::string& parameterName,
                                                const std::string& parameterValue) {
    FirebaseManager::Instance->logEventWithStringValueParameter(eventName, parameterName, parameterValue);
}

void Kestrova::logEventWithIntValueParameter(const std::string& eventName, const std::string& parameterName,
                                             int32_t parameterValue) {
    FirebaseManager::Instance->logEventWithIntValueParameter(eventName, parameterName, parameterValue);
}

void Kestrova::logLevelProgression(FirebaseManager::LevelStatus levelStatus,
                                   FirebaseManager::LevelType levelType, int LevelNumber,
                                   FirebaseManager::LevelFailReason levelFailReason) {
    FirebaseManager::Instance->logLevelProgression(levelStatus, levelType, LevelNumber, levelFailReason);
}

int64_t Kestrova::getRemoteLong(const std::string& key, int64_t DefaultValue) {
    return FirebaseManager::Instance->getRemoteLong(key, DefaultValue);
}

bool Kestrova::getRemoteValuebool(const std::string& key, bool DefaultValue) {
    return FirebaseManager::Instance->getRemoteValuebool(key, DefaultValue);
}

double Kestrova::getValueDouble(const std::string& key, double DefaultValue) {
    return FirebaseManager::Instance->getValueDouble(key, DefaultValue);
}

std::string Kestrova::getValueString(const std::string& key, const std::string& DefaultValue) {
    return FirebaseManager::Instance->getValueString(key, DefaultValue);
}

int Kestrova::getSessionNumber() {
    return FirebaseManager::Instance->SDKsessionNumber;
}

// ---- App-open pause ----

void Kestrova::pauseOpenAdsTemporarily() {
    // The pause has no end of its own. Whoever raises it must later call
    // enableOpenAdsWhichWereTemporarilyPaused, as the flexible update does once its download has
    // finished.
    pauseOpenAds = true;
    log("Temporary OpenAds Paused Enabled");
}

void Kestrova::enableOpenAdsWhichWereTemporarilyPaused() {
    log("Call sent to Enable Temporary OpenAds Paused");
    // A wait already running is replaced, so the 15 seconds count from the latest call: with calls
    // at 0 s and 10 s the pause ends at 25 s, not at 15 s. Without the stop, the first wait would
    // end the second pause early.
    if (OpenAdWaitCoroutineTemp) StopSequence(OpenAdWaitCoroutineTemp);
    OpenAdWaitCoroutineTemp = StartSequence(ReenableOpenAdsAfterWait());
}

engine::Seq Kestrova::ReenableOpenAdsAfterWait() {
    co_await engine::Wait(kOpenAdsPauseSeconds);
    pauseOpenAds = false;
    // The handle is emptied so that the next call does not try to stop a sequence that has already
    // run its course.
    OpenAdWaitCoroutineTemp = {};
    log("Temporary OpenAds Paused Disabled");
}

// ---- Connectivity ----

bool Kestrova::isInternetAvailable() {
    log("Checking Network Aavailability.");
    if (engine::Platform::Get().IsNetworkReachable()) {
        log("Network Aavailable.");
        return true;
    }
    // Sent on the offline path before the switch below is looked at, so the event is logged
    // whether or not the request is then blocked.
    logEvent("NoInternetConnection");
    log("There is No Network Connection.");
    // The result means "go on" and not "online": while EnableNoInternetCheck is off, as
    // WriteStartValues leaves it, an offline device still gets true. With the check on, the dialog
    // is opened, if there is one, and callers drop their request.
    if (!EnableNoInternetCheck) return true;
    if (auto* dialog = NoInternetDialog.get()) dialog->SetActive(true);
    return false;
}

// ---- Review and update ----

void Kestrova::openReviewDialogByGoogle() {
    // Just notes the request; Update makes the launch. Requests repeated before then merge into
    // one, and the latest frame number counts.
    flg_openGoogleReviewDialog = true;
    reviewRequestFrame_ = engine::Time::frameCount;
}

void Kestrova::setUserReviewValue(int value) {
    // ShowRateUsDialog takes a value other than 0 as already reviewed, so storing 0 makes the
    // player eligible again.
    engine::SettingsStore::Current().SetInt(kReviewedKey, value);
}

int Kestrova::getUserReviewValue() {
    // A key that was never written reads as 0, which means not reviewed yet.
    return engine::SettingsStore::Current().GetInt(kReviewedKey, 0);
}

// Three gates are passed in order: in-app review is enabled, the stored review value is 0, and the
// level matches. This opens the game's own dialog; the store's sheet goes through
// openReviewDialogByGoogle.
bool Kestrova::ShowRateUsDialog(int currentGameLevel) {
    if (!InAppReviewEnabled()) {
        log("Review System is Disabled.");
        return false;
    }
    log("Review System is Enabled. Starting Review Logic.");
    if (getUserReviewValue() != 0) {
        log("Cannot Show Review, Already done by User.");
        return false;
    }
    // The test is for equality, not for a minimum: with UserReviewLevelNo at 3, level 3 opens the
    // dialog, while levels 2 and 4 do not.
    if (currentGameLevel == UserReviewLevelNo) {
        log("Level Matched.Trying to Show Rating Dialog");
        if (auto* dialog = RateUsDialog.get()) dialog->SetActive(true);
        return true;
    }
    log("Level Not Matched.Rating Dialog will not be shown.");
    return false;
}

void Kestrova::startCheckingForAnUpdate() {
    appUpdateManager.emplace();
    UpdateCheckCoroutine = StartSequence(CheckForUpdate());
}

engine::Seq Kestrova::CheckForUpdate() {
    struct Answer {
        bool done = false;
        std::optional<sdk::AppUpdate::Info> info;
        sdk::AppUpdate::ErrorCode error = sdk::AppUpdate::ErrorCode::NoError;
    };
    // Shared with the callback, so that a reply arriving after this sequence was stopped still
    // writes to live memory.
    auto answer = std::make_shared<Answer>();
    sdk::AppUpdate::GetAppUpdateInfo([answer](const auto& info, sdk::AppUpdate::ErrorCode error) {
        *answer = {true, info, error};
    });
    while (!answer->done) co_await engine::NextFrame();
    // An answer that carries no info ends the check too, even with NoError; appUpdateInfoResult is
    // then not written.
    if (answer->error != sdk::AppUpdate::ErrorCode::NoError || !answer->info) {
        log("App Update Check Failed with Error: " + sdk::AppUpdate::ErrorName(answer->error));
        co_return;
    }
    // Kept in members because StartFlexibleUpdate takes no arguments and reads both of them; they
    // must be filled before it is started.
    appUpdateInfoResult = answer->info;
    appUpdateOptions = sdk::AppUpdate::Options{.flexible = true, .allowAssetPackDeletion = false};
    // The staleness is optional, and an absent one is logged as empty text. The reference points
    // into the member just filled, so it stays valid for the log line.
    const auto& staleness = appUpdateInfoResult->clientVersionStalenessDays;
    // Staleness and priority are only reported: the flexible update starts whatever they are.
    log("App Update Check is Successful.Starting Update Logic with Staneless Days: " +
        (staleness ? std::to_string(*staleness) : std::string()) +
        " and Priroty: " + std::to_string(appUpdateInfoResult->updatePriority));
    StartSequence(StartFlexibleUpdate());
}

engine::Seq Kestrova::StartFlexibleUpdate() {
    // Both are filled by CheckForUpdate; if this sequence is started without them, it ends before
    // asking the store for anything.
    if (!appUpdateInfoResult || !appUpdateOptions) co_return;
    auto request = sdk::AppUpdate::StartUpdate(*appUpdateInfoResult, *appUpdateOptions);
    log("App Update Started.");
    // Raised without a timer, so app-open ads stay away for however long the download takes.
    // CompleteFlexibleUpdate starts the countdown that lifts the pause.
    pauseOpenAdsTemporarily();
    while (!request->IsDone()) co_await engine::NextFrame();
    log("App Update Finished.");
    StartSequence(CompleteFlexibleUpdate());
}

engine::Seq Kestrova::CompleteFlexibleUpdate() {
    // Placed ahead of the completion call, because the code after the loop runs only if the store
    // answers. If the update fails, app-open ads are allowed again 15 seconds from here.
    enableOpenAdsWhichWereTemporarilyPaused();
    // On success the store installs the update and restarts the app: no answer comes back.
    struct Answer {
        bool done = false;
        sdk::AppUpdate::ErrorCode error = sdk::AppUpdate::ErrorCode::NoError;
    };
    auto answer = std::make_shared<Answer>();
    sdk::AppUpdate::CompleteUpdate([answer](sdk::AppUpdate::ErrorCode error) { *answer = {true, error}; });
    while (!answer->done) co_await engine::NextFrame();
    log("Update Failed with Error: " + sdk::AppUpdate::ErrorName(answer->error));
}

// ---- Other ----

void Kestrova::enabelRVInterAds() {
    if (auto* obj = RVInterObj.get()) obj->SetActive(true);
}

void Kestrova::log(const std::string& msg) {
    // Static, so code that runs with no facade registered can log as well. Such messages go
    // straight to the engine's log, since there is no EnableLogs to consult.
    if (auto* k = Instance.get())
        k->WriteLog(msg);
    else
        engine::Log::Debug(kLogPrefix + msg);
}

void Kestrova::WriteLog(const std::string& msg) {
    if (EnableLogs) {
        // With logs off and logOnce set, the first message is replaced by a single notice, and
        // later ones are dropped silently.
        engine::Log::Debug(kLogPrefix + msg);
    } else if (logOnce) {
        logOnce = false;
        engine::Log::Debug(std::string(kLogPrefix) + "All Logs are Disabled");
    }
}

void Kestrova::LogException(const std::string* e, const std::string* msg) {
    // Either pointer may be null, and its line is then left out.
    if (msg) log("Exception Helper Message: " + *msg);
    if (e) log("Exception: " + *e);
}

// ---- Consent and scenes ----

void Kestrova::startConsenting() {
    sdk::Consent::RequestParameters parameters;
    // The same child-directed setting decides the under-age tag, so it must be right before Start
    // runs.
    parameters.tagForUnderAgeOfConsent = isChildDirected;
    engine::Ref<Kestrova> self(this);
    // The reply may arrive after the facade is gone; the Ref then gives null and the answer is
    // dropped.
    sdk::Consent::RequestInfoUpdate(parameters, [self](const std::optional<sdk::Consent::FormError>& error) {
        if (auto* k = self.get()) k->OnConsentInfoUpdated(error);
    });
}

PrivacyManager* Kestrova::PrivacyPanel() const {
    if (auto* p = PrivacyManager::Instance.get()) return p;
    // The panel waits inactive until it is shown, so it may not have registered yet.
    auto* go = privacyPolicyGO.get();
    return go ? go->GetComponent<PrivacyManager>() : nullptr;
}

void Kestrova::OnConsentInfoUpdated(const std::optional<sdk::Consent::FormError>& error) {
    // A failed consent query does not hold up start-up: Firebase is started all the same, and the
    // consent status is not consulted.
    if (error) {
        log("Error in OnConsentInfoUpdated " + error->message);
        StartFirebaseInit();
        return;
    }
    switch (sdk::Consent::ConsentStatus()) {
        case sdk::Consent::Status::Unknown:
        case sdk::Consent::Status::NotRequired:
            engine::Log::Debug("Show custom privacy");
            // Here the game's own panel is put up, and this branch does not start Firebase itself.
            if (auto* go = privacyPolicyGO.get()) go->SetActive(true);
            break;
        case sdk::Consent::Status::Required: {
            engine::Log::Debug("Consent Required");
            // The custom panel is put away first, so that it does not sit on screen together with
            // the consent form.
            if (auto* go = privacyPolicyGO.get()) go->SetActive(false);
            if (PrivacyPanel()) PrivacyManager::isConsented = true;
            engine::Ref<Kestrova> self(this);
            sdk::Consent::LoadAndShowConsentFormIfRequired(
                [self](const std::optional<sdk::Consent::FormError>& e) {
                    engine::Log::Debug("Showing Consent");
                    // The facade may be gone by the time the form is finished, so k is tested
                    // before it is used; the engine log lines do not depend on it.
                    auto* k = self.get();
                    if (e) {
                        engine::Log::Debug("Consent gathering failed");
                        engine::Log::Error(e->message);
                        // Treated like a failed consent query above: the error is logged and
                        // start-up carries on with Firebase.
                        if (k) k->StartFirebaseInit();
                        return;
                    }
                    engine::Log::Debug("Consent has been gathered");
                    if (!k) return;
                    if (sdk::Consent::CanRequestAds()) {
                        k->StartFirebaseInit();
                        return;
                    }
                    // Nothing would start the services, and so nothing would leave the loading
                    // screen: the game goes on without them.
                    k->log("Consent does not allow ads; start-up goes on without the services.");
                    k->LeaveLoadingSceneWithoutServices();
                });
            break;
        }
        case sdk::Consent::Status::Obtained:
            engine::Log::Debug("Consent has been obtained");
            // No form is needed in this case, so the panel's accept handler is run directly,
            // without a tap. PrivacyPanel also finds a panel that is still inactive, which is why
            // it is used here in place of the plain instance.
            if (auto* panel = PrivacyPanel()) panel->OnClickAccept();
            StartFirebaseInit();
            break;
    }
}

void Kestrova::LeaveLoadingSceneWithoutServices() {
    // Once another scene is current there is no loading screen left to leave, so a late consent
    // answer changes nothing.
    if (currentActiveSceneName != SplashSceneName) return;
    if (isOpenAdsAdmob) {
        // The scene is not changed from here. The flag is raised on the app-open manager of the
        // network in use, chosen by isOpenAdsAdmob.
        if (auto* a = AdmobOpenAds::Instance.get()) a->flg_stopSceneWaitCoroutines = true;
    } else if (auto* m = MaxOpenAds::Instance.get()) {
        m->flg_stopSceneWaitCoroutines = true;
    }
}

void Kestrova::OnSceneLoaded(const std::string&) {
    // The active scene is asked for and the argument is ignored, so the stored name follows the
    // scene that is active and not the one reported as loaded.
    currentActiveSceneName = engine::SceneManager::activeSceneName();
}

// ---- Focus ----

void Kestrova::OnApplicationFocus(bool focus) {
    // The focus loss right after a banner click is the click itself; the 15 s without app-open ads
    // count from the return, however long the player was away (the click's own pause may be over).
    if (focus && isBannerClicked) {
        // This block has to stay ahead of the pauseOpenAds test below: the pause raised here makes
        // this very return of focus skip the app-open ad. Clearing the flag keeps later returns
        // from being treated as banner clicks.
        isBannerClicked = false;
        pauseOpenAdsTemporarily();
        enableOpenAdsWhichWereTemporarilyPaused();
    }
    if (!focus) {
        log("The App is in Bckground");
        return;
    }
    log("The App is No Longer in Bckground");
    if (pauseOpenAds) {
        log("Cannot Show Open Ads because they are Temporarily Disabled.");
        return;
    }
    // Focus can return before initAdsSDKs has run. That is normal, so it is passed over quietly,
    // without the quit that an early show call causes.
    if (!AdsSDKInitialized) return;
    log("Show OpenAds on State Changed.");
    if (isOpenAdsAdmob) {
        if (auto* a = AdmobOpenAds::Instance.get()) a->checkForOpenAdsOnStateChanged(true);
    } else if (auto* m = MaxOpenAds::Instance.get()) {
        m->checkForOpenAdsOnStateChanged(true);
    }
}

void Kestrova::NotifyFocus(bool focus) {
    // Focus changes that arrive while no facade is registered are dropped.
    if (auto* k = Instance.get(); k) k->OnApplicationFocus(focus);
}

void Kestrova::Reset() {
    // The reference is static and so is not tied to the life of an object; the StaticReset
    // registered below is given this method to clear it.
    Instance = nullptr;
}

namespace {

// The stand-ins move the app's focus around full-screen ads and ad clicks; the runner's
// `focus on|off` does the same by hand.
struct FocusWiring {
    FocusWiring() {
        // Both routes end in NotifyFocus, so a focus change typed by hand behaves like one caused
        // by an ad.
        sdk::AdDisplay::SetFocusHandler([](bool focused) { Kestrova::NotifyFocus(focused); });
        engine::ScriptHooks::RegisterCommand(
            "focus", [](const std::vector<std::string>& args, std::string& error) {
                // Takes exactly one argument, on or off in lower case. Anything else fills in the
                // error text and returns false without touching the focus state.
                if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
                    error = "focus expects on or off";
                    return false;
                }
                Kestrova::NotifyFocus(args[0] == "on");
                return true;
            });
    }
};
// Defined for its constructor's effect: being at namespace scope, it installs the two hooks during
// static initialisation, with no call from the game.
FocusWiring focusWiring;

}  // namespace

ENGINE_REGISTER_COMPONENT(Kestrova);
static engine::StaticReset kestrovaReset("Kestrova", &Kestrova::Reset);

// What scripts may call that the game itself never does: the review and update entry points the
// store's and the rate-us screens' owners use, and the facade's queries and switches.
static const engine::ScriptMethods kestrovaMethods("Kestrova", [](engine::ScriptMethods::Table& t) {
    t.Add("ShowRateUsDialog", &Kestrova::ShowRateUsDialog);
    t.Add("getUserReviewValue", &Kestrova::getUserReviewValue);
    t.Add("setUserReviewValue", &Kestrova::setUserReviewValue);
    t.Add("openReviewDialogByGoogle", &Kestrova::openReviewDialogByGoogle);
    t.Add("startCheckingForAnUpdate", &Kestrova::startCheckingForAnUpdate);
    t.Add("isSDKInitialized", &Kestrova::isSDKInitialized);
    t.Add("StartFirebaseInit", &Kestrova::StartFirebaseInit);
    t.Add("StartFirebaseInitializations", &Kestrova::StartFirebaseInitializations);
    t.Add("canShowDoubleBanners", &Kestrova::canShowDoubleBanners);
    t.Add("hideBanner", &Kestrova::hideBanner);
    t.Add("hideBigBanner", &Kestrova::hideBigBanner);
    t.Add("isRewardedVideoAvailable", &Kestrova::isRewardedVideoAvailable);
    t.Add("isInterestitialAvailable", &Kestrova::isInterestitialAvailable);
    t.Add("isRewardedInterestitialAvailble", &Kestrova::isRewardedInterestitialAvailble);
    t.Add("logEvent", &Kestrova::logEvent);
    t.Add("getRemoteLong", &Kestrova::getRemoteLong);
    t.Add("getRemoteValuebool", &Kestrova::getRemoteValuebool);
    t.Add("getValueDouble", &Kestrova::getValueDouble);
    t.Add("getValueString", &Kestrova::getValueString);
    t.Add("getSessionNumber", &Kestrova::getSessionNumber);
    t.Add("pauseOpenAdsTemporarily", &Kestrova::pauseOpenAdsTemporarily);
    t.Add("enableOpenAdsWhichWereTemporarilyPaused", &Kestrova::enableOpenAdsWhichWereTemporarilyPaused);
    t.Add("isOpenAdsPaused", &Kestrova::isOpenAdsPaused);
    t.Add("isInternetAvailable", &Kestrova::isInternetAvailable);
    t.Add("enabelRVInterAds", &Kestrova::enabelRVInterAds);
    // Registered through AddStatic because log is a static member and needs no facade object to
    // run on.
    t.AddStatic("log", &Kestrova::log);
});

}  // namespace lotbreak
