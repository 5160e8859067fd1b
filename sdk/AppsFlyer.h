#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sdk {

// Stand-in of the AppsFlyer attribution library and its ad-revenue module. Every call is recorded
// in order (Records(); the developer key only as "set" or "missing"). After StartSdk the
// request-response listener hears 200 (or 0 offline) and the conversion listener a conversion,
// after Steering::answerDuration. Ad revenue is accepted once the SDK and the ad-revenue module
// have started; earlier reports are recorded as ignored. The records belong to the outside world: a
// relaunch keeps them (see StandIns).
class AppsFlyer {
  public:
    enum class MediationNetwork { GoogleAdMob, ApplovinMax, Custom };
    struct AdRevenueData {
        std::string monetizationNetwork;
        MediationNetwork mediationNetwork = MediationNetwork::Custom;
        std::string currencyIso4217Code = "USD";
        double eventRevenue = 0;
    };
    struct ConversionListener {
        std::function<void(const std::string& conversionData)> onConversionDataSuccess;
        std::function<void(const std::string& error)> onConversionDataFail;
        std::function<void(const std::string& attributionData)> onAppOpenAttribution;
        std::function<void(const std::string& error)> onAppOpenAttributionFailure;
    };
    struct Record {
        std::string call;        // "setIsDebug", "initSdk", "startSdk", "adRevenueStart", "logAdRevenue",
                                 // "updateServerUninstallToken", "setRequestResponseListener"
        nlohmann::json details;  // the call's arguments (no secrets)
    };
    using RequestResponseListener = std::function<void(int statusCode, const std::string& message)>;

    static void SetIsDebug(bool debug);
    static void InitSdk(const std::string& devKey, const std::string& appId, ConversionListener listener);
    static void StartSdk();
    static void SetRequestResponseListener(RequestResponseListener listener);
    static void StartAdRevenue(bool debug);
    static void LogAdRevenue(const AdRevenueData& data, const std::map<std::string, std::string>& additional);
    static void UpdateServerUninstallToken(const std::string& token);

    static bool IsStarted();
    static bool IsDebug();
    static const std::vector<Record>& Records();
    static int Count(const std::string& call);
    static void RestoreRecords(std::vector<Record> records);

    static std::string MediationNetworkName(MediationNetwork network);  // "GoogleAdMob"...
};

}  // namespace sdk
