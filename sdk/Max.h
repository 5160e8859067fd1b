#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "sdk/AdKinds.h"

namespace sdk {

// Stand-in of the AppLovin MAX client library: a static interface addressed by ad-unit id, with one
// set of events per format. Start-up (SDK key, user id, privacy flags, InitializeSdk answering
// OnSdkInitializedEvent after Steering::initDuration), interstitial, rewarded and app-open units
// (load, ready check, show), banners and medium rectangles ("MRec"), and the mediation debugger
// (a logged no-op). Loads before start-up has finished fail. Outcomes follow sdk::Steering; every
// event reaches game code inside Scheduler::Tick. Unit ids and the key are never logged.
//
// Events: one handler each; assigning replaces, an empty function detaches. They are runtime
// state, cleared by a reset.
class Max {
  public:
    enum class ErrorCode {
        Unspecified = -1,
        NoFill = 204,
        AdLoadFailed = -5001,
        AdDisplayFailed = -4205,
        NoNetwork = -1009,
        FullscreenAdAlreadyShowing = -23,
        FullscreenAdNotReady = -24,
        SdkNotInitialized = -5601,
    };
    struct ErrorInfo {
        ErrorCode code = ErrorCode::Unspecified;
        std::string message;
        int mediatedNetworkErrorCode = 0;
        std::string mediatedNetworkErrorMessage;
    };
    struct AdInfo {
        std::string adUnitIdentifier;
        std::string adFormat;  // "INTER", "REWARDED", "APPOPEN", "BANNER", "MREC"
        std::string networkName;
        std::string networkPlacement;
        std::string placement;
        std::string creativeIdentifier;
        double revenue = 0;  // US dollars; -1 when unknown
        std::string revenuePrecision = "exact";
    };
    struct Reward {
        std::string label = "reward";
        int amount = 1;
    };
    struct SdkConfiguration {
        bool isSuccessfullyInitialized = true;
        std::string countryCode = "US";
    };
    enum class AdViewPosition {
        TopLeft,
        TopCenter,
        TopRight,
        Centered,
        CenterLeft,
        CenterRight,
        BottomLeft,
        BottomCenter,
        BottomRight
    };
    struct Color {
        float r = 0, g = 0, b = 0, a = 1;
    };

    using UnitInfoHandler = std::function<void(const std::string& adUnitId, const AdInfo& adInfo)>;
    using UnitErrorHandler = std::function<void(const std::string& adUnitId, const ErrorInfo& error)>;

    struct FullScreenEvents {
        UnitInfoHandler OnAdLoadedEvent;
        UnitErrorHandler OnAdLoadFailedEvent;
        UnitInfoHandler OnAdDisplayedEvent;
        std::function<void(const std::string&, const ErrorInfo&, const AdInfo&)> OnAdDisplayFailedEvent;
        UnitInfoHandler OnAdClickedEvent;
        UnitInfoHandler OnAdHiddenEvent;
        UnitInfoHandler OnAdRevenuePaidEvent;
        // Rewarded units only, before the hidden event, when the reward was earned.
        std::function<void(const std::string&, const Reward&, const AdInfo&)> OnAdReceivedRewardEvent;
    };
    struct AdViewEvents {
        UnitInfoHandler OnAdLoadedEvent;
        UnitErrorHandler OnAdLoadFailedEvent;
        UnitInfoHandler OnAdClickedEvent;
        UnitInfoHandler OnAdRevenuePaidEvent;
        UnitInfoHandler OnAdExpandedEvent;
        UnitInfoHandler OnAdCollapsedEvent;
    };
    // What the game set before start-up, for tests.
    struct PrivacySettings {
        bool sdkKeySet = false;
        std::string userId;
        std::optional<bool> hasUserConsent;
        std::optional<bool> isAgeRestrictedUser;
        std::optional<bool> doNotSell;
    };

    // Start-up.
    static void SetSdkKey(const std::string& sdkKey);
    static void SetUserId(const std::string& userId);
    static void SetHasUserConsent(bool consent);
    static void SetIsAgeRestrictedUser(bool restricted);
    static void SetDoNotSell(bool doNotSell);
    // Each call answers OnSdkInitializedEvent once (a call after start-up in the next step). Without
    // an SDK key it answers isSuccessfullyInitialized = false and loads keep failing.
    static void InitializeSdk();
    static bool IsInitialized();
    static std::function<void(const SdkConfiguration&)>& OnSdkInitializedEvent();
    static void ShowMediationDebugger();
    static int MediationDebuggerRequests();
    static PrivacySettings Privacy();

    // Interstitial.
    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                                 const std::string& customData = "");
    static FullScreenEvents& InterstitialEvents();

    // Rewarded.
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                               const std::string& customData = "");
    static FullScreenEvents& RewardedEvents();

    // App-open.
    static void LoadAppOpenAd(const std::string& adUnitId);
    static bool IsAppOpenAdReady(const std::string& adUnitId);
    static void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = "",
                              const std::string& customData = "");
    static FullScreenEvents& AppOpenEvents();

    // Banner: created (which starts its load), shown, hidden, destroyed. A shown banner that has
    // loaded is on screen and reports its revenue once per load.
    static void CreateBanner(const std::string& adUnitId, AdViewPosition position);
    static void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                        const std::string& value);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void DestroyBanner(const std::string& adUnitId);
    static AdViewEvents& BannerEvents();

    // Medium rectangle.
    static void CreateMRec(const std::string& adUnitId, AdViewPosition position);
    static void ShowMRec(const std::string& adUnitId);
    static void HideMRec(const std::string& adUnitId);
    static void DestroyMRec(const std::string& adUnitId);
    static AdViewEvents& MRecEvents();

    // For tests: the state of a banner or medium rectangle of that unit.
    static bool IsAdViewCreated(const std::string& adUnitId);
    static bool IsAdViewVisible(const std::string& adUnitId);
    static std::map<std::string, std::string> BannerExtraParameters(const std::string& adUnitId);
    static std::optional<Color> BannerBackgroundColor(const std::string& adUnitId);

    static std::string PositionName(AdViewPosition position);  // "TopCenter"...
};

}  // namespace sdk
