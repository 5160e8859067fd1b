/*
 * Imitates an attribution SDK by keeping a few state flags and appending a record for each
 * simulated call. InitSdk has to come before StartSdk, and both StartSdk and StartAdRevenue before
 * LogAdRevenue, or the call is recorded with accepted set to false. StartSdk posts the one delayed
 * answer, which goes to the listeners held in State. The records are stored apart from State, so
 * the two can be cleared separately.
 */
#include "sdk/AppsFlyer.h"

#include "sdk/Scheduler.h"
#include "sdk/StandIns.h"
#include "sdk/Steering.h"

namespace sdk {
namespace {
struct State {
    bool debug = false;
    bool initialized = false;
    bool started = false;
    bool adRevenueStarted = false;
    AppsFlyer::ConversionListener conversion;
    AppsFlyer::RequestResponseListener response;
};
State& S() {
    static State state;
    return state;
}
std::vector<AppsFlyer::Record>& Store() {
    static std::vector<AppsFlyer::Record> records;
    return records;
}
// The first callback drops flags and listeners, the second the records. Joining them would lose
// the record history whenever the state is reset.
const StandInReset reset(
    "sdk::AppsFlyer", [] { S() = State{}; }, [] { Store().clear(); });

void Add(const std::string& call, nlohmann::json details) {
    Store().push_back({call, std::move(details)});
}
}  // namespace

void AppsFlyer::SetIsDebug(bool debug) {
    S().debug = debug;
    Add("setIsDebug", {{"debug", debug}});
}

void AppsFlyer::InitSdk(const std::string& devKey, const std::string& appId, ConversionListener listener) {
    // Only an empty key leaves the SDK uninitialised. The record notes whether a key was given, so
    // the key itself does not reach Records.
    S().initialized = !devKey.empty();
    S().conversion = std::move(listener);
    Add("initSdk", {{"devKey", devKey.empty() ? "missing" : "set"}, {"appId", appId}});
}

void AppsFlyer::StartSdk() {
    auto& s = S();
    if (!s.initialized) {
        Add("startSdk", {{"accepted", false}, {"reason", "not initialised with a developer key"}});
        return;
    }
    // Set at once, before the delayed answer, and it stays set when the answer is a network
    // failure. Ad revenue can therefore be accepted offline.
    s.started = true;
    Add("startSdk", {{"accepted", true}});
    const Steering& steering = Steering::Current();
    // Captured at the call, so both listeners hear the same outcome even if the connection is
    // steered differently before the answer.
    const bool online = steering.Online();
    Scheduler::Post(steering.answerDuration, [online] {
        // Read when the answer is due, so a listener registered after StartSdk but before then is
        // still called. Working on a copy lets the listener replace itself without destroying the
        // function that is running.
        auto response = S().response;
        if (response) response(online ? 200 : 0, online ? "success" : "no network connection");
        auto conversion = S().conversion;
        if (online && conversion.onConversionDataSuccess)
            conversion.onConversionDataSuccess(R"({"af_status":"Organic","is_first_launch":true})");
        else if (!online && conversion.onConversionDataFail)
            conversion.onConversionDataFail("no network connection");
    });
}

void AppsFlyer::SetRequestResponseListener(RequestResponseListener listener) {
    S().response = std::move(listener);
    Add("setRequestResponseListener", nlohmann::json::object());
}

void AppsFlyer::StartAdRevenue(bool debug) {
    S().adRevenueStarted = true;
    Add("adRevenueStart", {{"debug", debug}});
}

void AppsFlyer::LogAdRevenue(const AdRevenueData& data,
                             const std::map<std::string, std::string>& additional) {
    nlohmann::json details{{"monetizationNetwork", data.monetizationNetwork},
                           {"mediationNetwork", MediationNetworkName(data.mediationNetwork)},
                           {"currency", data.currencyIso4217Code},
                           {"revenue", data.eventRevenue},
                           {"additional", additional}};
    // Both flags are needed: with the SDK started but StartAdRevenue not yet called, the report is
    // still recorded, with accepted false.
    details["accepted"] = S().started && S().adRevenueStarted;
    Add("logAdRevenue", std::move(details));
}

void AppsFlyer::UpdateServerUninstallToken(const std::string& token) {
    Add("updateServerUninstallToken", {{"token", token}});
}

bool AppsFlyer::IsStarted() {
    return S().started;
}
bool AppsFlyer::IsDebug() {
    return S().debug;
}
// The reference is to the live list, so later calls show up in it. Pointers or iterators to single
// records may become invalid when one is added.
const std::vector<AppsFlyer::Record>& AppsFlyer::Records() {
    return Store();
}

int AppsFlyer::Count(const std::string& call) {
    int count = 0;
    // The comparison is evaluated first and adds 1 for a match and 0 otherwise.
    for (const auto& r : Store()) count += r.call == call;
    return count;
}

void AppsFlyer::RestoreRecords(std::vector<Record> records) {
    Store() = std::move(records);
}

std::string AppsFlyer::MediationNetworkName(MediationNetwork network) {
    switch (network) {
        case MediationNetwork::GoogleAdMob:
            return "GoogleAdMob";
        case MediationNetwork::ApplovinMax:
            return "ApplovinMax";
        case MediationNetwork::Custom:
            return "Custom";
    }
    return "Custom";
}

}  // namespace sdk
