#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Reflection.h"
#include "sdk/AdMob.h"
#include "sdk/FirebaseApp.h"
#include "sdk/FirebaseRemoteConfig.h"
#include "sdk/Max.h"
#include "sdk/TaskResult.h"

namespace lotbreak {

// Starts Firebase, registers the built-in remote defaults, fetches and applies remote values to the
// facade and the game's tuning fields, keeps the session number, and sends the analytics events.
// A plain object, made on first use of Instance.
class FirebaseManager {
  public:
    enum class LevelType { Classic, Boss, Multiplayer, Challenge, MetaGame, Puzzle, Mode1, Mode2, Mode3 };
    enum class LevelStatus { LevelStart, LevelFailed, LevelComplete, LevelSkip };
    enum class AdFormats { Banner, MedRect, OpenAd, Interestitial, RewardedVideo, RewardedInterestitial };
    enum class AdStatus { AdRequest, AdClick, AdPaid };
    enum class LevelFailReason { NotApplicable, OutOfTime, OutOfMoves, Collided };

    static std::string Name(LevelType v);
    static std::string Name(LevelStatus v);
    static std::string Name(AdFormats v);
    static std::string Name(AdStatus v);
    static std::string Name(LevelFailReason v);

    using CustomDefaultsFunction = std::function<void(sdk::FirebaseRemoteConfig::Defaults&)>;

    // Made on first use; `FirebaseManager::Instance->logEvent("...")` always reaches a manager.
    struct InstanceHandle {
        FirebaseManager* get() const;
        FirebaseManager* operator->() const { return get(); }
        explicit operator bool() const { return true; }
    };
    static inline InstanceHandle Instance;

    // Fields, in declaration order.
    std::optional<sdk::FirebaseRemoteConfig::Defaults> defaults;
    bool _FirebaseOkToUse = false;
    int32_t SDKsessionNumber = 0;
    int32_t SDKSessionNumberToShowOpenAdFrom = 0;
    int32_t currentLevelNumber = -1;
    std::string currentLevelType = "Default";
    std::string currentLevelStatus = "Default";
    bool logAdRequests = true;
    bool logBannerAdData = false;
    CustomDefaultsFunction customRemoteValuesFuntion;
    std::function<void()> setGameLogicRemoteValuesFuntion;

    // Remote configuration.
    void InitializeFirebase();
    bool isFirebaseOkToUse() const { return _FirebaseOkToUse; }
    int64_t getRemoteLong(const std::string& key, int64_t DefaultValue);
    bool getRemoteValuebool(const std::string& key, bool DefaultValue);
    double getValueDouble(const std::string& key, double DefaultValue);
    std::string getValueString(const std::string& key, const std::string& DefaultValue);
    void setFirebaseRemoteValuesGameLogicFN(CustomDefaultsFunction customRemoteValuesFuntion,
                                            std::function<void()> GameLogicRemoteValuesFuntion);
    void callFirebaseCustomDefaults();
    void updateSessionNumber();
    bool shouldShowOpenAdsBasedOnSessionNo();
    void FetchComplete(const sdk::TaskResult& fetchTask);

    // Analytics. A missing parameter name (nullopt) sends the event without parameters.
    void logEvent(const std::string& eventName);
    void logEventWithStringValueParameter(const std::string& eventName,
                                          const std::optional<std::string>& parameterName,
                                          const std::string& parameterValue);
    void logEventWithIntValueParameter(const std::string& eventName,
                                       const std::optional<std::string>& parameterName,
                                       int32_t parameterValue);
    void logLevelProgression(LevelStatus levelStatus, LevelType levelType, int LevelNumber,
                             LevelFailReason levelFailReason);
    void logAdmobData(AdStatus adStatus, AdFormats adFormat,
                      const std::optional<std::string>& placeholderName,
                      const std::optional<sdk::AdMob::AdValue>& admobData);
    void logMaxAdData(AdStatus adStatus, AdFormats adFormat, const std::string& placeholderName,
                      const std::optional<sdk::Max::AdInfo>& maxAdData);
    // The "ad_impression" revenue event of a MAX impression (sent whenever Firebase is ready).
    void logMaxImpression(const sdk::Max::AdInfo& adInfo);

    // The runner's `FirebaseManager.F` paths.
    static void StaticFields(engine::FieldVisitor& v);
    static void Reset();

  private:
    void OnDependencies(sdk::DependencyStatus status);
    void BuildDefaults();
    void ApplyRemoteValues();
    void LogFetchSummary();
    void ApplyTestModeUnits();
    bool CustomLogsDisabled();
};

}  // namespace lotbreak
