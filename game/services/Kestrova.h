#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "game/services/FirebaseManager.h"
#include "sdk/AdMob.h"
#include "sdk/AppUpdate.h"
#include "sdk/Consent.h"
#include "sdk/Max.h"

namespace lotbreak {

class PrivacyManager;

// The one gateway of the game to the outside services: ads on two networks, remote configuration,
// analytics, attribution, review, update and consent. The game asks with a placement name (and
// callbacks for rewarded ads); the facade forwards to the ad components that live beside it.
// Long-lived: the first facade is kept across scene loads, later copies destroy themselves.
class Kestrova : public engine::Component {
  public:
    static inline engine::Ref<Kestrova> Instance;

    // Scene settings, remote switches and shared run-time flags, in declaration order.
    std::string sdkVersion = "Kestrovas_2_7";
    std::string SplashSceneName = "Loading";
    std::string MainMenuSceneName = "MainMenu";
    bool GetValuesFromFirebase = true;
    bool EnableLogs = true;
    bool DoubleBannerAds = false;
    bool EnableOpenAds = true;
    bool EnableNoInternetCheck = false;
    std::string Placeholder_Banner = "default";
    std::string Placeholder_BigBanner = "default";
    std::string Placeholder_RVInter = "default";
    std::string Placeholder_Inter = "default";
    std::string Placeholder_RV = "default";
    std::string Placeholder_OpenAd = "default";
    bool EnableBannerOnInit = false;
    bool _collapseableBanner = false;
    bool _adaptiveBanner = false;
    bool isChildDirected = false;
    // Ad-unit ids and keys come from the app's settings (content/app.json), never from code; they
    // are not listed in Fields() so that no dump or log carries them.
    std::string AdmobOpenAdID, AdmobBannerID, AdmobBigBannerID, AdmobInterID, AdmobRVideoID, AdmobRVInterID;
    std::string ApplovinSDKKey;
    std::string ApplovinOpenAdID, ApplovinBannerUnitID, ApplovinBigBannerUnitID, ApplovoinInterestitialUnitID,
        ApplovoinRewardedVideoUnitID;
    bool areIntertitialsAdmob = false;
    bool areRewardedAdmob = false;
    bool isBannerClicked = false;
    engine::Ref<engine::GameObject> OpenAdBG;
    engine::Ref<engine::GameObject> RateUsDialog;
    engine::Ref<engine::GameObject> NoInternetDialog;
    bool AdShowingAtTheMoment = false;
    bool EnableQualityControl = false;
    std::string currentActiveSceneName;
    double lastAdShownTime = 0;  // UTC seconds
    int32_t adTimerInter = 0;
    bool enableFirebaseLogs = true;
    bool AdsSDKInitialized = false;
    int32_t UserReviewLevelNo = 3;
    bool isBannerAdmob = false;
    bool isBannerAdaptive = true;
    bool isBannerCollapseable = false;
    bool bannerCalledBeforeInit = false;
    bool isRVInterAdmob = false;
    bool bannerHideCallSent = false;
    bool bigBannerHideCallSent = false;
    bool bannerBeingShown = false;
    bool BigbannerBeingShown = false;
    bool isOpenAdsAdmob = false;
    bool ShowMultipleOpenAds = true;
    float maxWaitToShowOpenAd = 10;
    bool isTestModeEnabled = false;
    bool OpenAdCheck_BannerBeingShown = false;
    bool OpenAdCheck_BigBannerBeingShown = false;
    bool EnableForceUpdate = true;
    bool SDKInitCallSent = false;
    bool logOnce = true;
    std::function<void()> SDKInitSuccessCallback;
    bool StartFirebaseInitialization = false;
    engine::Ref<engine::GameObject> privacyPolicyGO;
    bool runOnce = false;
    bool flg_openGoogleReviewDialog = false;
    bool pauseOpenAds = false;
    engine::SeqHandle OpenAdWaitCoroutineTemp;
    // The store's flexible update: client, running check, update information and options.
    std::optional<sdk::AppUpdate> appUpdateManager;
    engine::SeqHandle UpdateCheckCoroutine;
    std::optional<sdk::AppUpdate::Info> appUpdateInfoResult;
    std::optional<sdk::AppUpdate::Options> appUpdateOptions;
    engine::Ref<engine::GameObject> RVInterObj;

    Kestrova();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    // Initialisation.
    void initKestrova(sdk::AdMob::AdPosition AdmobBannerPosition, sdk::Max::AdViewPosition bannerPosition,
                      bool isDefaultBannerAdaptive);
    void initAdsSDKs();
    bool isSDKInitialized() const { return AdsSDKInitialized; }
    void setSDKInitCallback(std::function<void()> callback) { SDKInitSuccessCallback = std::move(callback); }
    void StartFirebaseInit() { StartFirebaseInitialization = true; }
    void StartFirebaseInitializations() { StartFirebaseInitialization = true; }
    void setFirebaseRemoteFuntionsForGameLogic(
        FirebaseManager::CustomDefaultsFunction customRemoteValuesFuntion,
        std::function<void()> PullGameLogicRemoteFuntion);

    // Ads.
    bool ShowInterestitial(const std::string& placeHolderName, std::function<void()> interAdClosed);
    void showRewardedVideoAds(const std::string& placeHolderName, std::function<void()> rewardedAdCompleted,
                              std::function<void()> rewardedFailedCallback);
    void showRVInter(const std::string& placeHolderName, std::function<void()> rewardedAdCompleted,
                     std::function<void()> rewardedFailedCallback);
    void ShowBanner(const std::string& BannerAdPlaceholderName, sdk::AdMob::AdSize AdmobAdsize,
                    sdk::AdMob::AdPosition AdmobAdPosition, sdk::Max::AdViewPosition bannerPosition,
                    bool collapsableBanner, bool adaptiveBanner);
    void hideBanner();
    void hideBigBanner();
    void showBigBanner(const std::string& BannerAdPlaceholderName, sdk::AdMob::AdPosition AdmobAdPosition,
                       sdk::Max::AdViewPosition bannerPosition);
    bool canShowDoubleBanners() const { return DoubleBannerAds; }
    bool isRewardedVideoAvailable();
    bool isInterestitialAvailable();
    bool isRewardedInterestitialAvailble();
    // Refuses interstitials until adTimerInter seconds have passed since the last full-screen ad.
    bool canShowInterBecauseOfTimeCheck();

    // Analytics and remote values, forwarded to FirebaseManager.
    void logEvent(const std::string& eventName);
    void logEventWithStringValueParameter(const std::string& eventName, const std::string& parameterName,
                                          const std::string& parameterValue);
    void logEventWithIntValueParameter(const std::string& eventName, const std::string& parameterName,
                                       int32_t parameterValue);
    void logLevelProgression(FirebaseManager::LevelStatus levelStatus, FirebaseManager::LevelType levelType,
                             int LevelNumber, FirebaseManager::LevelFailReason levelFailReason);
    int64_t getRemoteLong(const std::string& key, int64_t DefaultValue);
    bool getRemoteValuebool(const std::string& key, bool DefaultValue);
    double getValueDouble(const std::string& key, double DefaultValue);
    std::string getValueString(const std::string& key, const std::string& DefaultValue);
    int getSessionNumber();

    // Temporary pause of app-open ads.
    void pauseOpenAdsTemporarily();
    void enableOpenAdsWhichWereTemporarilyPaused();
    bool isOpenAdsPaused() const { return pauseOpenAds; }

    bool isInternetAvailable();

    // Review and update.
    void setUserReviewValue(int value);
    int getUserReviewValue();
    bool ShowRateUsDialog(int currentGameLevel);
    // The store's sheet is asked for in the frame after this call.
    void openReviewDialogByGoogle();
    void startCheckingForAnUpdate();
    engine::Seq CheckForUpdate();
    engine::Seq StartFlexibleUpdate();
    engine::Seq CompleteFlexibleUpdate();

    void enabelRVInterAds();
    // The services layer's log: "Kestrova: " and the live facade's log switch; with no facade the
    // line goes straight to the debug log with the same prefix.
    static void log(const std::string& msg);
    // Either part may be absent.
    void LogException(const std::string* e, const std::string* msg);

    // Start-up and scene tracking.
    void startConsenting();
    void OnConsentInfoUpdated(const std::optional<sdk::Consent::FormError>& error);
    void OnSceneLoaded(const std::string& scene);

    // The engine reports that the app gained or lost focus.
    void OnApplicationFocus(bool focus);
    // Routes a focus change to the live facade (front ends, the stand-ins and the runner call it).
    static void NotifyFocus(bool focus);

    // Asks again for the banner or big banner that an app-open ad hid, with the stored settings.
    void ShowBannerAgain();
    void ShowBigBannerAgain();

    static void Reset();

  private:
    // The requests without recording them as the game's own (initialisation, re-shows).
    void ShowRewardedInternal(const std::string& placeHolderName, std::function<void()> completed,
                              std::function<void()> failed);
    void ShowBannerInternal(const std::string& placeholder, sdk::AdMob::AdSize size,
                            sdk::AdMob::AdPosition admobPosition, sdk::Max::AdViewPosition maxPosition,
                            bool collapsable, bool adaptive);
    void ShowBigBannerInternal(const std::string& placeholder, sdk::AdMob::AdPosition admobPosition,
                               sdk::Max::AdViewPosition maxPosition);
    PrivacyManager* PrivacyPanel() const;
    // Through the app-open component, which alone leaves the loading scene.
    void LeaveLoadingSceneWithoutServices();
    void WriteLog(const std::string& msg);
    // Writes the start values of the first frame.
    void WriteStartValues();
    void LoadUnitIdsFromSettings();
    // The orderly stop for a request that came before initialisation.
    void QuitNotInitialized();
    engine::Seq ReenableOpenAdsAfterWait();
    uint64_t reviewRequestFrame_ = 0;
};

}  // namespace lotbreak
