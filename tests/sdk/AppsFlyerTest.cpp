/*
 * Checks the start-up answers of AppsFlyer, its revenue logging, and that the developer key stays
 * out of records and logs. Listener answers reach `seen` once time is run forward, while a call
 * leaves its record at once, including whether it was accepted.
 */
#include "StandInFixture.h"
#include "engine/Log.h"
#include "sdk/AppsFlyer.h"

namespace {
using sdk::AppsFlyer;

class AppsFlyerTest : public StandInTest {
  protected:
    void Start() {
        // The listeners are in place before the start, so `seen` holds the answers in order: the
        // response code, then the conversion result.
        AppsFlyer::SetRequestResponseListener(
            [this](int code, const std::string&) { seen.push_back(std::to_string(code)); });
        AppsFlyer::InitSdk(
            "dev-key-under-test", "app-id",
            {[this](const std::string&) { seen.push_back("conversion"); },
             [this](const std::string&) { seen.push_back("conversionFailed"); }, nullptr, nullptr});
        AppsFlyer::StartSdk();
        AppsFlyer::StartAdRevenue(true);
    }
    static AppsFlyer::AdRevenueData Revenue() {
        return {"Admob", AppsFlyer::MediationNetwork::GoogleAdMob, "USD", 0.001};
    }
};

TEST_F(AppsFlyerTest, StartAnswersTheListenersAndRecordsEveryCallWithoutTheKey) {
    Start();
    // Start must not call back from inside itself; the answers come while time runs.
    EXPECT_TRUE(seen.empty());
    Run(0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"200", "conversion"}));
    AppsFlyer::LogAdRevenue(Revenue(), {{"ad_unit", "unit"}});
    AppsFlyer::UpdateServerUninstallToken("token");
    ASSERT_EQ(AppsFlyer::Count("logAdRevenue"), 1);
    // The uninstall token was recorded last, so the revenue call is the entry before it.
    const auto& revenue = AppsFlyer::Records()[AppsFlyer::Records().size() - 2];
    EXPECT_EQ(revenue.details["accepted"], true);
    EXPECT_EQ(revenue.details["mediationNetwork"], "GoogleAdMob");
    EXPECT_EQ(revenue.details["additional"]["ad_unit"], "unit");
    for (const auto& r : AppsFlyer::Records())
        EXPECT_EQ(r.details.dump().find("dev-key-under-test"), std::string::npos);
    EXPECT_FALSE(engine::Log::Contains("dev-key-under-test"));
}

TEST_F(AppsFlyerTest, OfflineStartAnswersZeroAndRevenueBeforeStartIsIgnored) {
    // Nothing has started yet, so the call is recorded as not accepted instead of vanishing.
    AppsFlyer::LogAdRevenue(Revenue(), {});
    EXPECT_EQ(AppsFlyer::Records().back().details["accepted"], false);
    SetOnline(false);
    Start();
    Run(0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "conversionFailed"}));
}

TEST_F(AppsFlyerTest, StartWithoutADeveloperKeyIsRefused) {
    AppsFlyer::InitSdk("", "app-id", {});
    AppsFlyer::StartSdk();
    EXPECT_FALSE(AppsFlyer::IsStarted());
    EXPECT_EQ(AppsFlyer::Records().back().details["accepted"], false);
    // The first record belongs to InitSdk, which notes that the key is missing.
    EXPECT_EQ(AppsFlyer::Records()[0].details["devKey"], "missing");
}

}  // namespace
