#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "StandInFixture.h"
#include "engine/Log.h"
#include "sdk/AppSettings.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/FirebaseApp.h"
#include "sdk/FirebaseMessaging.h"
#include "sdk/FirebaseRemoteConfig.h"

namespace {
using sdk::FirebaseRemoteConfig;
using Source = FirebaseRemoteConfig::Source;

class FirebaseTest : public StandInTest {
  protected:
    void SetUp() override {
        // The base set-up runs before the folder work and the base tear-down after it, so the
        // fixture's own state is in place throughout.
        StandInTest::SetUp();
        // Process id and test name together keep test processes that run side by side out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("lotbreak-sdk-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder left by an earlier run is emptied before it is
        // created again.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // Analytics is given another output path before the folder goes, so it no longer points
        // into a deleted place.
        sdk::FirebaseAnalytics::SetOutputFile("");
        std::filesystem::remove_all(dir);
        StandInTest::TearDown();
    }
    // Creates or overwrites a file in the scratch folder and returns its full path. The temporary
    // stream closes at the end of its statement, so the text is on disk before a caller passes the
    // path on.
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // Fetch (with the given cache expiration) and activate; true when new values became active.
    static bool FetchAndActivate(double cacheExpiration = 0) {
        std::optional<sdk::TaskResult> fetched;
        // The handler writes to a local by reference, so the answer has to arrive during the Run
        // below, before this function returns.
        FirebaseRemoteConfig::FetchAsync(cacheExpiration, [&](const sdk::TaskResult& r) { fetched = r; });
        Run(0.3);
        EXPECT_TRUE(fetched && fetched->IsCompletedSuccessfully());
        // The optional keeps "no answer yet" apart from "answered false": the first fails the
        // expectation, the second is a normal result meaning nothing new became active.
        std::optional<bool> activated;
        FirebaseRemoteConfig::ActivateAsync([&](bool a) { activated = a; });
        Frames(1);
        EXPECT_TRUE(activated.has_value());
        return activated.value_or(false);
    }
    std::filesystem::path dir;
};

TEST_F(FirebaseTest, DependencyCheckAnswersTheSteeredStatusAndUnavailableDropsAnalytics) {
    std::optional<sdk::DependencyStatus> answer;
    Steer().dependencies = sdk::DependencyStatus::UnavailableMissing;
    sdk::FirebaseApp::CheckAndFixDependenciesAsync([&](sdk::DependencyStatus s) { answer = s; });
    // Still empty right after the call, which shows that the handler is not run from inside it.
    EXPECT_FALSE(answer);
    Run(0.1);
    // An assertion, not an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(answer);
    EXPECT_EQ(sdk::FirebaseApp::StatusName(*answer), "UnavailableMissing");
    // With the dependencies unavailable the event is neither stored nor silently lost; the log has
    // to mention the drop.
    sdk::FirebaseAnalytics::LogEvent("SDKInfo");
    EXPECT_TRUE(sdk::FirebaseAnalytics::Events().empty());
    EXPECT_TRUE(engine::Log::Contains("dropped"));
}

TEST_F(FirebaseTest, FetchedValuesWinOverDefaultsAndTypedReadsKeepNoValueApart) {
    // The three keys cover a number, a text that reads as a boolean, and a fraction.
    Steer().remoteFile =
        Write("remote.json", R"({"SDK_adTimerInter": 30, "SDKTestMode": "off", "ratio": 0.5})");
    Steer().remoteValues["UserReviewLevelNo"] = 9;
    FirebaseRemoteConfig::SetDefaultsAsync({{"SDK_adTimerInter", int64_t{0}},
                                            {"UserReviewLevelNo", int64_t{5}},
                                            {"SDKTestMode", true},
                                            {"SDKEnableLogs", true}},
                                           nullptr);
    // The defaults are in force one frame later. Nothing has been fetched yet, so SDK_adTimerInter
    // still reads its default 0.
    Frames(1);
    EXPECT_EQ(FirebaseRemoteConfig::GetValue("SDK_adTimerInter").source, Source::Default);
    EXPECT_EQ(FirebaseRemoteConfig::GetValue("SDK_adTimerInter").AsLong(), 0);

    EXPECT_TRUE(FetchAndActivate());
    EXPECT_EQ(FirebaseRemoteConfig::GetValue("SDK_adTimerInter").AsLong(), 30);
    EXPECT_EQ(FirebaseRemoteConfig::GetValue("UserReviewLevelNo").AsLong(), 9)
        << "runner value over the file";
    // The fetched text "off" reads as false and so beats the default true.
    EXPECT_EQ(FirebaseRemoteConfig::GetValue("SDKTestMode").AsBool(), false);
    // This key is missing from the fetched values, so activation leaves its default in force.
    EXPECT_EQ(FirebaseRemoteConfig::GetValue("SDKEnableLogs").source, Source::Default);
    EXPECT_EQ(FirebaseRemoteConfig::GetValue("ratio").AsDouble(), 0.5);
    EXPECT_EQ(FirebaseRemoteConfig::GetValue("ratio").AsLong(), std::nullopt) << "0.5 is not an integer";

    // An unknown key reads as 0, false and an empty text, not as nullopt. A nullopt, as for ratio
    // above, means that a value exists but can't be read as that type.
    const auto missing = FirebaseRemoteConfig::GetValue("neverSet");
    EXPECT_FALSE(missing.HasValue());
    EXPECT_EQ(missing.AsLong(), 0);
    EXPECT_EQ(missing.AsBool(), false);
    EXPECT_EQ(missing.AsString(), "");
}

TEST_F(FirebaseTest, TypedReadsOfTexts) {
    // A nullopt in a column means that the text must be refused for that type.
    struct Case {
        const char* text;
        std::optional<bool> asBool;
        std::optional<int64_t> asLong;
        std::optional<double> asDouble;
    };
    // "0" and "1" are readable as all three types, while "-12" is no boolean. "12abc" is refused
    // as a whole instead of yielding its leading 12. The twenty nines exceed the int64_t maximum
    // of about 9.22e18, so the integer read fails, while the nearest double is exactly 1e20.
    const Case cases[] = {
        {"true", true, std::nullopt, std::nullopt},
        {"YES", true, std::nullopt, std::nullopt},
        {"0", false, 0, 0.0},
        {"1", true, 1, 1.0},
        {"-12", std::nullopt, -12, -12.0},
        {"7.5", std::nullopt, std::nullopt, 7.5},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt, 1e20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Built by hand without a fetch, so the conversions alone are under test.
        const FirebaseRemoteConfig::Value v{Source::Remote, c.text};
        EXPECT_EQ(v.AsBool(), c.asBool);
        EXPECT_EQ(v.AsLong(), c.asLong);
        EXPECT_EQ(v.AsDouble(), c.asDouble);
    }
}

TEST_F(FirebaseTest, CacheExpirationIsRespected) {
    // An empty object as the file leaves the steered value as the one thing that changes between
    // fetches.
    Steer().remoteFile = Write("remote.json", "{}");
    Steer().remoteValues["SDK_adTimerInter"] = 10;
    // 12 * 3600 is 43200 seconds. Nothing is cached yet, so the first fetch brings in the 10.
    EXPECT_TRUE(FetchAndActivate(12 * 3600));
    Steer().remoteValues["SDK_adTimerInter"] = 20;
    EXPECT_FALSE(FetchAndActivate(12 * 3600)) << "a fetch within the expiration reuses the cached values";
    EXPECT_EQ(FirebaseRemoteConfig::GetValue("SDK_adTimerInter").AsLong(), 10);
    // Moving the clock by the full 43200 seconds makes the cached values too old, so the next
    // fetch picks up the 20.
    engine::Clock::Move(12 * 3600);
    EXPECT_TRUE(FetchAndActivate(12 * 3600));
    EXPECT_EQ(FirebaseRemoteConfig::GetValue("SDK_adTimerInter").AsLong(), 20);
}

TEST_F(FirebaseTest, OfflineFetchFaultsAndKeepsTheActiveValues) {
    Steer().remoteFile = Write("remote.json", R"({"bossLevelGap": 4})");
    // A successful round comes first, so that there is an active value for the failed fetch to
    // preserve.
    EXPECT_TRUE(FetchAndActivate());
    SetOnline(false);
    std::optional<sdk::TaskResult> result;
    // An expiration of 0 rules out an answer from the cache, so the fetch has to meet the missing
    // network.
    FirebaseRemoteConfig::FetchAsync(0, [&](const sdk::TaskResult& r) { result = r; });
    Run(0.3);
    ASSERT_TRUE(result);
    // A faulted task counts as completed too, so a handler can't take IsCompleted alone for
    // success.
    EXPECT_TRUE(result->IsCompleted());
    EXPECT_TRUE(result->IsFaulted());
    EXPECT_EQ(FirebaseRemoteConfig::Info().status, FirebaseRemoteConfig::FetchInfo::LastStatus::Failure);
    EXPECT_EQ(FirebaseRemoteConfig::GetValue("bossLevelGap").AsLong(), 4);
}

TEST_F(FirebaseTest, BadRemoteFilesServeNothingWithAClearMessage) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The first text is valid JSON of the wrong kind and the second doesn't parse; both give the
    // same message. The third fails on one member, and the message points at it by its path,
    // "/bad".
    const Case cases[] = {{"[1, 2]", "is not a JSON object"},
                          {"{oops", "is not a JSON object"},
                          {R"({"good": 1, "bad": [1]})", "/bad must be a boolean, number or string"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The first two cases expect the same message, so without clearing the second could pass
        // on the first one's log line.
        engine::Log::Clear();
        Steer().remoteFile = Write("bad.json", c.text);
        const auto served = Steer().ServedRemoteValues();
        EXPECT_FALSE(served.contains("bad"));
        EXPECT_TRUE(engine::Log::Contains(c.message));
        EXPECT_TRUE(engine::Log::Contains("bad.json")) << "the message names the file";
    }
}

// No remote file is steered here, so the served values must equal the content file as a whole.
TEST_F(FirebaseTest, TheContentRemoteFileIsServedByDefault) {
    std::ifstream in(sdk::AppSettings::ContentDir() + "/remote.json");
    // Stops the test here, since parsing an unopened stream would throw.
    ASSERT_TRUE(in) << "content/remote.json exists";
    const auto file = nlohmann::json::parse(in);
    EXPECT_EQ(Steer().ServedRemoteValues(), file);
}

TEST_F(FirebaseTest, AnalyticsRecordsEventsInOrderAndAppendsJsonLines) {
    // The two inner folders don't exist yet, so writing the file has to create them.
    const auto file = (dir / "state" / "lotbreak" / "analytics.jsonl").string();
    sdk::FirebaseAnalytics::SetOutputFile(file);
    sdk::FirebaseAnalytics::LogEvent("Level_Start");
    // LevelNo is passed twice on purpose: parameters form a list, not a map, so four entries are
    // expected.
    sdk::FirebaseAnalytics::LogEvent(
        "AdPaid", {{"Placeholder", "ReviveAd"}, {"LevelNo", -1}, {"Revenue", 0.001}, {"LevelNo", -1}});
    ASSERT_EQ(sdk::FirebaseAnalytics::EventNames(), (std::vector<std::string>{"Level_Start", "AdPaid"}));
    EXPECT_EQ(sdk::FirebaseAnalytics::Events()[1].parameters.size(), 4u) << "a repeated name is kept";

    // The output file is still set while it is read, so an event must have reached the disk by the
    // time LogEvent returns.
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "AdPaid");
    // Parameters are written as name and value pairs in an array, because a JSON object could not
    // hold LevelNo twice.
    EXPECT_EQ(lines[1]["params"],
              nlohmann::json::parse(
                  R"([["Placeholder","ReviveAd"],["LevelNo",-1],["Revenue",0.001],["LevelNo",-1]])"));
}

TEST_F(FirebaseTest, AnUnwritableAnalyticsFileIsReportedOnceAndEventsStayInMemory) {
    // An ordinary file stands where a folder is needed, which makes the write fail whatever rights
    // the user has.
    const auto blocker = Write("file", "not a folder");
    sdk::FirebaseAnalytics::SetOutputFile(blocker + "/analytics.jsonl");
    sdk::FirebaseAnalytics::LogEvent("A");
    sdk::FirebaseAnalytics::LogEvent("B");
    EXPECT_EQ(sdk::FirebaseAnalytics::Count("B"), 1);
    int warnings = 0;
    // The comparison adds 1 for a matching line. Two events fail to be written, yet one warning is
    // expected.
    for (const auto& l : engine::Log::Lines()) warnings += l.text.find("cannot write") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(FirebaseTest, InvalidEventNamesAreFlagged) {
    // One name per rule: no spaces, no leading digit, and a length limit. The last has 43
    // characters, above the 40 that Firebase allows.
    for (const char* name :
         {"has space", "1starts_with_digit", "a_name_that_is_far_too_long_for_the_service"}) {
        engine::Log::Clear();
        sdk::FirebaseAnalytics::LogEvent(name);
        EXPECT_TRUE(engine::Log::Contains("not a valid event name")) << name;
    }
    engine::Log::Clear();
    // Digits after the first character and 23 characters in total are within the rules.
    sdk::FirebaseAnalytics::LogEvent("Level_Complete_Level_12");
    EXPECT_FALSE(engine::Log::Contains("not a valid"));
}

TEST_F(FirebaseTest, TheMessagingTokenReachesOnlyTheCurrentHandler) {
    std::vector<std::string> tokens;
    sdk::FirebaseMessaging::SetTokenReceivedHandler(
        [&](const std::string& t) { tokens.push_back("first:" + t); });
    // Replaces the first handler before the token is delivered; the prefixes tell which of the two
    // was called.
    sdk::FirebaseMessaging::SetTokenReceivedHandler(
        [&](const std::string& t) { tokens.push_back("second:" + t); });
    Run(0.1);
    EXPECT_EQ(tokens, (std::vector<std::string>{"second:stand-in-messaging-token"}));
}

}  // namespace
