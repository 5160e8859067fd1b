/*
 * Checks which analytics events FirebaseManager sends or drops, and with which parameters in which
 * order. The fixture creates just the facade and marks Firebase as ready by hand, so a test can
 * flip one switch at a time. Each test calls a log method and reads the result back from the
 * recorded events, by counting a name or by taking the last event. The recorded events pile up
 * within a test, so counts are compared with an earlier count or start from a name not yet sent.
 */
#include <functional>
#include <variant>

#include "ServicesFixture.h"

using Fm_ = lotbreak::FirebaseManager;

namespace {

// The facade alone (no loading scene): the switches are set by hand.
class AnalyticsTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::World::Create("Kestrova")->AddComponent<lotbreak::Kestrova>();
        Frames(1);
        Fm()._FirebaseOkToUse = true;
    }
    // Ad information with a recognisable value in each field. 0.25 has an exact binary form, so
    // the revenue comparison is not disturbed by rounding.
    static sdk::Max::AdInfo MaxInfo() {
        sdk::Max::AdInfo info;
        info.adUnitIdentifier = "unit-7";
        info.adFormat = "INTER";
        info.networkName = "NetworkA";
        info.revenue = 0.25;
        return info;
    }
};

// One row of the drop table. setup changes the switches, send makes a single log call, and the
// count of eventName must rise by one if sent is true and stay as it was if not.
struct DropCase {
    const char* what;
    std::function<void()> setup;
    std::function<void()> send;
    const char* eventName;
    bool sent;
    const char* logLine;  // expected in the log (null: none checked)
};

TEST_F(AnalyticsTest, SwitchesAndDropRules) {
    using S = Fm_::AdStatus;
    using F = Fm_::AdFormats;
    const auto none = [] {};
    // K() and Fm() are looked up when the lambda runs, not when the table is built, so a row
    // changes nothing until its turn comes.
    const auto logsOff = [] { K().enableFirebaseLogs = false; };
    const auto notReady = [] { Fm()._FirebaseOkToUse = false; };
    // The rows show what each switch governs. enableFirebaseLogs stops custom events and ad data
    // but not the MAX revenue event, while _FirebaseOkToUse stops each kind listed here.
    // logBannerAdData holds back MAX data for Banner but not for MedRect, and AdMob banner clicks
    // ignore it.
    const std::vector<DropCase> cases = {
        {"custom event", none, [] { Fm().logEvent("Shop_Opened"); }, "Shop_Opened", true,
         "FBEvent Loged: Shop_Opened"},
        {"custom event, logs off", logsOff, [] { Fm().logEvent("Shop_Opened"); }, "Shop_Opened", false,
         "Firebase Custom Logs are Disabled. No Custom event will be logged."},
        {"custom event, not ready", notReady, [] { Fm().logEvent("Shop_Opened"); }, "Shop_Opened", false,
         "Firebase is not Ready to use for Analytics."},
        {"level progression, not ready", notReady,
         [] {
             Fm().logLevelProgression(Fm_::LevelStatus::LevelStart, Fm_::LevelType::Boss, 3,
                                      Fm_::LevelFailReason::NotApplicable);
         },
         "LevelStart", false, "Firebase has issues cannot log Event."},
        {"MAX request, requests off", [] { Fm().logAdRequests = false; },
         [] { Fm().logMaxAdData(S::AdRequest, F::Interestitial, "Home", std::nullopt); }, "AdRequest", false,
         "Not logging ADREQUESTS to FB"},
        {"MAX banner click, banner data off", none,
         [] { Fm().logMaxAdData(S::AdClick, F::Banner, "MainMenu", MaxInfo()); }, "AdClick", false,
         "Not logging BannerAd Data to FB"},
        {"MAX banner request, banner data off", none,
         [] { Fm().logMaxAdData(S::AdRequest, F::Banner, "MainMenu", std::nullopt); }, "AdRequest", false,
         "Not logging BannerAd Data to FB"},
        {"MAX big banner click is no banner", none,
         [] { Fm().logMaxAdData(S::AdClick, F::MedRect, "MainMenu", MaxInfo()); }, "AdClick", true,
         "Max Ad Data Log Successful"},
        {"MAX paid without ad information", none,
         [] { Fm().logMaxAdData(S::AdPaid, F::RewardedVideo, "GiftAd", std::nullopt); }, "AdPaid", false,
         "Critical Issue Found, Max Data is Null and AdStatus is no Requesting. Check Integration."},
        {"MAX request", none, [] { Fm().logMaxAdData(S::AdRequest, F::Interestitial, "Home", std::nullopt); },
         "AdRequest", true, "Max Request Data Log Successful"},
        {"MAX, logs off", logsOff, [] { Fm().logMaxAdData(S::AdClick, F::Interestitial, "Home", MaxInfo()); },
         "AdClick", false, "Firebase Custom Logs are Disabled."},
        {"MAX, not ready", notReady,
         [] { Fm().logMaxAdData(S::AdClick, F::Interestitial, "Home", MaxInfo()); }, "AdClick", false,
         "Firebase has issues cannot log Event."},
        {"AdMob banner click ignores the MAX switches",
         [] {
             Fm().logBannerAdData = false;
             Fm().logAdRequests = false;
         },
         [] { Fm().logAdmobData(S::AdClick, F::Banner, "MainMenu", std::nullopt); }, "AdClick", true,
         "Admob Ad Data Log Successful"},
        {"AdMob, logs off", logsOff,
         [] { Fm().logAdmobData(S::AdClick, F::Banner, "MainMenu", std::nullopt); }, "AdClick", false,
         "Firebase Custom Logs are Disabled."},
        {"AdMob, not ready", notReady, [] { Fm().logAdmobData(S::AdRequest, F::Banner, "x", std::nullopt); },
         "AdRequest", false, "Firebase has issues cannot log Event."},
        {"MAX revenue event whatever the logs switch", logsOff, [] { Fm().logMaxImpression(MaxInfo()); },
         "ad_impression", true, nullptr},
        {"MAX revenue event needs readiness", notReady, [] { Fm().logMaxImpression(MaxInfo()); },
         "ad_impression", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts every switch back, since the previous row may have turned one off. logBannerAdData
        // goes back to false, which the MAX banner rows depend on.
        K().enableFirebaseLogs = true;
        Fm()._FirebaseOkToUse = true;
        Fm().logAdRequests = true;
        Fm().logBannerAdData = false;
        // Several rows expect the same log line, so without this a line left by an earlier row
        // could satisfy a later one.
        engine::Log::Clear();
        c.setup();
        // Recorded events are kept from row to row and some rows send the same name, AdClick for
        // example, so only the difference counts.
        const int before = EventCount(c.eventName);
        c.send();
        EXPECT_EQ(EventCount(c.eventName) - before, c.sent ? 1 : 0);
        if (c.logLine) {
            EXPECT_TRUE(LogHas(c.logLine));
        }
    }
}

// Keeps order and duplicates, so comparing the result with a list checks both.
std::vector<std::string> Names(const sdk::AnalyticsEvent& e) {
    std::vector<std::string> names;
    for (const auto& p : e.parameters) names.push_back(p.name);
    return names;
}

// at throws for a missing index and std::get for a value of another type, so a changed layout
// fails the test instead of giving a wrong text.
std::string Text(const sdk::AnalyticsEvent& e, size_t i) {
    return std::get<std::string>(e.parameters.at(i).value);
}

// Accepts both number types that a parameter can hold and widens integers to double, so a level
// number and a revenue can be compared in the same way.
double Number(const sdk::AnalyticsEvent& e, size_t i) {
    const auto& v = e.parameters.at(i).value;
    if (auto* d = std::get_if<double>(&v)) return *d;
    return static_cast<double>(std::get<int64_t>(v));
}

TEST_F(AnalyticsTest, AdDataParametersInOrder) {
    // LevelNo stands in this list twice, at index 1 and index 7, so the checks below read
    // parameters by index and not by name.
    const std::vector<std::string> order = {"Placeholder", "LevelNo", "AdSource", "AdPlatform", "AdUnitName",
                                            "Currency",    "Revenue", "LevelNo",  "LevelType",  "AdFormat"};
    using S = Fm_::AdStatus;
    using F = Fm_::AdFormats;

    Fm().logMaxAdData(S::AdPaid, F::Interestitial, "Home", MaxInfo());
    // A copy, so that it stays valid and unchanged when later calls record more events.
    const sdk::AnalyticsEvent maxPaid = *LastEvent();
    EXPECT_EQ(maxPaid.name, "AdPaid");
    EXPECT_EQ(Names(maxPaid), order);
    EXPECT_EQ(Text(maxPaid, 0), "Home");
    // No level progression has been logged yet, which gives level -1 here and the level type
    // Default at index 8.
    EXPECT_EQ(Number(maxPaid, 1), -1);
    EXPECT_EQ(Text(maxPaid, 2), "NetworkA");
    EXPECT_EQ(Text(maxPaid, 3), "Max");
    EXPECT_EQ(Text(maxPaid, 4), "unit-7");
    EXPECT_EQ(Text(maxPaid, 5), "USD");
    EXPECT_DOUBLE_EQ(Number(maxPaid, 6), 0.25);
    EXPECT_EQ(Text(maxPaid, 8), "Default");
    EXPECT_EQ(Text(maxPaid, 9), "Interestitial");

    Fm().logMaxAdData(S::AdRequest, F::RewardedVideo, "GiftAd", MaxInfo());
    const sdk::AnalyticsEvent maxRequest = *LastEvent();
    EXPECT_EQ(Names(maxRequest), order);
    // A request ignores the ad information passed to it: placement, source, unit and revenue all
    // read N.A, so the revenue is text here and not a number.
    for (size_t i : {0u, 2u, 4u, 6u}) EXPECT_EQ(Text(maxRequest, i), "N.A") << i;

    sdk::AdMob::AdValue value;
    // Micros are millionths of the currency unit, so 1500 becomes 1500 / 1000000 = 0.0015 in the
    // Revenue parameter.
    value.valueMicros = 1500;
    value.currencyCode = "EUR";
    // Must come before the ad event: it stores level 11 and type Boss, which the ad data then
    // carries at indices 1, 7 and 8.
    Fm().logLevelProgression(Fm_::LevelStatus::LevelComplete, Fm_::LevelType::Boss, 11,
                             Fm_::LevelFailReason::NotApplicable);
    Fm().logAdmobData(S::AdPaid, F::MedRect, std::string("MainMenu"), value);
    const sdk::AnalyticsEvent admobPaid = *LastEvent();
    EXPECT_EQ(Names(admobPaid), order);
    EXPECT_EQ(Text(admobPaid, 0), "MainMenu");
    EXPECT_EQ(Number(admobPaid, 1), 11);
    EXPECT_EQ(Text(admobPaid, 2), "N.A");
    EXPECT_EQ(Text(admobPaid, 3), "Admob");
    EXPECT_EQ(Text(admobPaid, 5), "EUR");
    EXPECT_NEAR(Number(admobPaid, 6), 0.0015, 1e-7);
    EXPECT_EQ(Number(admobPaid, 7), 11);
    EXPECT_EQ(Text(admobPaid, 8), "Boss");
    EXPECT_EQ(Text(admobPaid, 9), "MedRect");

    // A click without an ad value keeps its placement, but currency and revenue both fall back to
    // N.A.
    Fm().logAdmobData(S::AdClick, F::Banner, std::string("MainMenu"), std::nullopt);
    EXPECT_EQ(Text(*LastEvent(), 0), "MainMenu");
    EXPECT_EQ(Text(*LastEvent(), 5), "N.A");
    EXPECT_EQ(Text(*LastEvent(), 6), "N.A");

    // An AdMob request names no placement, whatever the caller had at hand.
    for (F format : {F::Banner, F::MedRect, F::Interestitial}) {
        Fm().logAdmobData(S::AdRequest, format, std::string("MainMenu"), std::nullopt);
        EXPECT_EQ(LastEvent()->name, "AdRequest");
        EXPECT_EQ(Text(*LastEvent(), 0), "") << Fm_::Name(format);
    }
}

TEST_F(AnalyticsTest, ParameterEventsWithoutAUsableParameterGoOutBare) {
    struct Case {
        const char* what;
        std::function<void()> send;
        size_t parameters;
    };
    // A text parameter is dropped if its name is missing or its text is empty. For an integer only
    // the missing name matters, because 0 is a valid value.
    const std::vector<Case> cases = {
        {"empty text", [] { Fm().logEventWithStringValueParameter("SDKInfo", "Version", ""); }, 0},
        {"missing text parameter name",
         [] { Fm().logEventWithStringValueParameter("SDKInfo", std::nullopt, "v"); }, 0},
        {"text", [] { Fm().logEventWithStringValueParameter("SDKInfo", "Version", "Kestrovas_2_7"); }, 1},
        {"missing integer parameter name",
         [] { Fm().logEventWithIntValueParameter("Spin", std::nullopt, 3); }, 0},
        {"integer zero is a value", [] { Fm().logEventWithIntValueParameter("Spin", "Count", 0); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = sdk::FirebaseAnalytics::Events().size();
        c.send();
        // The event itself goes out in each row, even where its parameter is dropped. This is an
        // assertion because LastEvent below must be the event just sent.
        ASSERT_EQ(sdk::FirebaseAnalytics::Events().size(), before + 1);
        EXPECT_EQ(LastEvent()->parameters.size(), c.parameters);
    }
    EXPECT_TRUE(LogHas("FBEvent Loged Parameterized: SDKInfo Version Kestrovas_2_7"));
}

TEST_F(AnalyticsTest, LevelProgressionCarriesItsContext) {
    K().enableFirebaseLogs = false;
    Fm().logLevelProgression(Fm_::LevelStatus::LevelFailed, Fm_::LevelType::Classic, 4,
                             Fm_::LevelFailReason::OutOfMoves);
    // Logged and remembered whatever the switches, but not sent.
    EXPECT_TRUE(LogHas("ProgressionEvent::LevelFailed:Classic:4: OutOfMoves"));
    EXPECT_EQ(Fm().currentLevelType, "Classic");
    EXPECT_EQ(EventCount("LevelFailed"), 0);
    K().enableFirebaseLogs = true;
    // Repeats the same call with the logs on. A count of exactly 1 shows that the earlier, unsent
    // event was not held back and sent now.
    Fm().logLevelProgression(Fm_::LevelStatus::LevelFailed, Fm_::LevelType::Classic, 4,
                             Fm_::LevelFailReason::OutOfMoves);
    ASSERT_EQ(EventCount("LevelFailed"), 1);
    EXPECT_EQ(Names(*LastEvent()), (std::vector<std::string>{"LevelType", "LevelNo", "LevelFailReason"}));
}

}  // namespace
