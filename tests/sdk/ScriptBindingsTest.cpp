#include <sstream>

#include "StandInFixture.h"
#include "engine/ScriptHooks.h"
#include "sdk/AdRequestLog.h"
#include "sdk/AppUpdate.h"
#include "sdk/AppsFlyer.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/ScriptBindings.h"
#include "sdk/StandIns.h"
#include "sdk/StoreReview.h"

namespace {
using sdk::ScriptBindings;
using Result = ScriptBindings::Result;
using StoreError = sdk::StoreReview::ErrorCode;
using UpdateError = sdk::AppUpdate::ErrorCode;

class ScriptBindingsTest : public StandInTest {
  protected:
    // Runs a line through the runner's registry, as lotbreak-sim does.
    static bool Run(const std::string& line, std::string* error = nullptr) {
        // Splits on whitespace: the first word picks the command and the rest are its arguments.
        // The line must hold at least one word, since at(0) throws otherwise.
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        const auto* command = engine::ScriptHooks::FindCommand(words.at(0));
        // An unknown command returns false and leaves `error` untouched, while a known one that
        // fails hands its message over.
        if (!command) return false;
        std::string message;
        const bool ok = (*command)({words.begin() + 1, words.end()}, message);
        if (error) *error = message;
        return ok;
    }
    // Reads a path and returns its value. The reader is found by the root, such as "events" for
    // "events.last", but receives the full path. A failed read is reported as a test failure,
    // because the null returned then is also a valid answer.
    static nlohmann::json Path(const std::string& path) {
        const std::string root = path.substr(0, path.find('.'));
        const auto* reader = engine::ScriptHooks::FindPath(root);
        nlohmann::json out;
        std::string error;
        if (!reader || !(*reader)(path, out, error)) ADD_FAILURE() << path << ": " << error;
        return out;
    }
};

TEST_F(ScriptBindingsTest, CommandsSteerTheStandIns) {
    // The check is a plain function pointer without captures, so it reads the result through
    // Steering::Current.
    struct Case {
        const char* line;
        bool (*check)();
    };
    const Case cases[] = {
        {"ads fill off", [] { return !sdk::Steering::Current().fill; }},
        {"ads reward off", [] { return !sdk::Steering::Current().reward; }},
        {"ads duration 2.5", [] { return sdk::Steering::Current().showDuration == 2.5; }},
        {"ads load 1", [] { return sdk::Steering::Current().loadDuration == 1.0; }},
        {"ads fill rewarded off",
         [] {
             // Checks a second format as well, to show that the command switched off just the one
             // it named.
             return !sdk::Steering::Current().FillFor(sdk::AdFormat::Rewarded) &&
                    sdk::Steering::Current().FillFor(sdk::AdFormat::Interstitial);
         }},
        {"ads showerror on", [] { return !sdk::Steering::Current().showError.empty(); }},
        {"consent required",
         [] { return sdk::Steering::Current().consentStatus == sdk::Consent::Status::Required; }},
        {"consent error", [] { return sdk::Steering::Current().consentError; }},
        {"consent form dismissed",
         [] { return sdk::Steering::Current().consentForm == sdk::Consent::FormOutcome::Dismissed; }},
        {"firebase unavailable",
         [] { return sdk::Steering::Current().dependencies != sdk::DependencyStatus::Available; }},
        {"net off", [] { return !sdk::Steering::Current().Online(); }},
        {"remote SDK_adTimerInter = 30",
         [] { return sdk::Steering::Current().remoteValues.at("SDK_adTimerInter") == 30; }},
        {"remote ratio = 0.25", [] { return sdk::Steering::Current().remoteValues.at("ratio") == 0.25; }},
        {"remote SDKTestMode = true",
         [] { return sdk::Steering::Current().remoteValues.at("SDKTestMode") == true; }},
        {"remote Name = two words",
         [] { return sdk::Steering::Current().remoteValues.at("Name") == "two words"; }},
        {"store reviewrequest error ErrorRequestingFlow",
         [] { return sdk::Steering::Current().reviewRequestError == StoreError::ErrorRequestingFlow; }},
        {"store review error PlayStoreNotFound",
         [] { return sdk::Steering::Current().reviewLaunchError == StoreError::PlayStoreNotFound; }},
        {"store update ok",
         [] {
             // "ok" has to set two things, an available update and no error, unlike "none", which
             // clears the availability.
             return sdk::Steering::Current().updateAvailable &&
                    sdk::Steering::Current().updateInfoError == UpdateError::NoError;
         }},
        {"store update none", [] { return !sdk::Steering::Current().updateAvailable; }},
        {"store update error ErrorUpdateUnavailable",
         [] { return sdk::Steering::Current().updateInfoError == UpdateError::ErrorUpdateUnavailable; }},
        {"store complete error ErrorUnknown",
         [] { return sdk::Steering::Current().updateCompleteError == UpdateError::ErrorUnknown; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Both resets are needed for each line: the steering is process state, while the network
        // flag set by "net off" sits in the scripted platform. Without them an earlier line could
        // satisfy a later check.
        engine::ResetProcessState();
        engine::ScriptablePlatform::Scripted().Clear();
        std::string error;
        EXPECT_TRUE(Run(c.line, &error)) << error;
        EXPECT_TRUE(c.check());
    }
}

TEST_F(ScriptBindingsTest, MalformedLinesFailWithAMessage) {
    // Covers bad values, missing words, unknown names and surplus words. "remote KEY 5" lacks the
    // equals sign and "remote = 5" the key. "ads close" fails because no ad is on screen. NoError
    // and an update error are refused where a review error is expected.
    for (const char* line : {"ads fill maybe", "ads duration soon", "ads duration -1", "ads fill plane on",
                             "ads", "consent perhaps", "net", "remote KEY 5", "remote = 5", "firebase gone",
                             "ads close", "store", "store review", "store review error",
                             "store review error NoError", "store review error ErrorUpdateUnavailable",
                             "store update maybe", "store complete none", "store reviewrequest ok now"}) {
        std::string error;
        EXPECT_FALSE(Run(line, &error)) << line;
        // Also shows that the command was found, since Run leaves the text empty for an unknown
        // one.
        EXPECT_FALSE(error.empty()) << line;
    }
}

TEST_F(ScriptBindingsTest, EventsAndAdsPaths) {
    EXPECT_EQ(Path("events"), nlohmann::json::array());
    // With no events yet, the last one is null and not a failed read.
    EXPECT_EQ(Path("events.last"), nullptr);
    sdk::FirebaseAnalytics::LogEvent("Level_Start");
    sdk::FirebaseAnalytics::LogEvent("Level_Complete_Level_12");
    sdk::FirebaseAnalytics::LogEvent("Level_Start");
    EXPECT_EQ(Path("events"), nlohmann::json({"Level_Start", "Level_Complete_Level_12", "Level_Start"}));
    EXPECT_EQ(Path("events.last"), "Level_Start");
    // What follows "count." is the event name; a name that was never logged gives 0, as the next
    // line shows.
    EXPECT_EQ(Path("events.count.Level_Start"), 2);
    EXPECT_EQ(Path("events.count.Never"), 0);

    sdk::AdRequestLog::Record(sdk::AdFormat::Rewarded, "ReviveAd");
    sdk::AdRequestLog::Record(sdk::AdFormat::Interstitial, "LevelComplete");
    EXPECT_EQ(Path("ads"), nlohmann::json({"ReviveAd", "LevelComplete"}));
    EXPECT_EQ(Path("ads.last.format"), "interstitial");
    EXPECT_EQ(Path("ads.last.placement"), "LevelComplete");
    EXPECT_EQ(Path("ads.count.ReviveAd"), 1);
    // Recording a request doesn't put an ad on screen.
    EXPECT_EQ(Path("ads.showing"), nullptr);

    nlohmann::json out;
    std::string error;
    // A known root with an unknown rest is Failed, while a foreign root is NotMine, so a caller
    // can tell a mistake from a path that belongs elsewhere.
    EXPECT_EQ(ScriptBindings::ReadPath("events.first", out, error), Result::Failed);
    EXPECT_EQ(ScriptBindings::ReadPath("scene", out, error), Result::NotMine);
}

TEST_F(ScriptBindingsTest, StorePathsCountWhatTheStoreWasAsked) {
    // The counters are present from the start with 0, so a script can read them before the store
    // is used.
    EXPECT_EQ(Path("store"),
              nlohmann::json(
                  {{"sheetsShown", 0}, {"updateChecks", 0}, {"updatesStarted", 0}, {"updatesCompleted", 0}}));
    ASSERT_TRUE(Run("store update ok"));
    // The update is started from within the answer, because StartUpdate needs the info that
    // arrives there. The review below works the same way with its ticket.
    sdk::AppUpdate::GetAppUpdateInfo([](const std::optional<sdk::AppUpdate::Info>& info, UpdateError) {
        if (info) sdk::AppUpdate::StartUpdate(*info, {});
    });
    sdk::StoreReview::RequestReviewFlow([](const std::optional<sdk::StoreReview::Ticket>& t, StoreError) {
        if (t) sdk::StoreReview::LaunchReviewFlow(*t, nullptr);
    });
    // Qualified because this fixture's Run, which takes a line of text, hides the base one that
    // takes seconds.
    StandInTest::Run(0.3);
    EXPECT_EQ(Path("store.updateChecks"), 1);
    EXPECT_EQ(Path("store.updatesStarted"), 1);
    EXPECT_EQ(Path("store.sheetsShown"), 1);
    // Starting an update doesn't complete it; that takes the separate CompleteUpdate call below.
    EXPECT_EQ(Path("store.updatesCompleted"), 0);
    StandInTest::Run(1.0);
    sdk::AppUpdate::CompleteUpdate(nullptr);
    StandInTest::Run(0.2);
    EXPECT_EQ(Path("store.updatesCompleted"), 1);
    nlohmann::json out;
    std::string error;
    EXPECT_EQ(ScriptBindings::ReadPath("store.sheets", out, error), Result::Failed);
}

TEST_F(ScriptBindingsTest, ARestartKeepsTheOutsideWorldAndAResetClearsIt) {
    Run("ads fill off");
    Run("remote bossLevelGap = 4");
    sdk::FirebaseAnalytics::LogEvent("Level_Start");
    sdk::AdRequestLog::Record(sdk::AdFormat::Rewarded, "HintsRewarded");
    sdk::AppsFlyer::SetIsDebug(true);

    // A restart and a reset both begin by clearing the process state; the flag given to the
    // handlers then decides whether steering and records survive.
    engine::ResetProcessState();
    engine::ScriptHooks::RunResetHandlers(false);  // restart
    EXPECT_FALSE(sdk::Steering::Current().fill);
    EXPECT_EQ(sdk::Steering::Current().remoteValues.at("bossLevelGap"), 4);
    EXPECT_EQ(sdk::FirebaseAnalytics::Count("Level_Start"), 1);
    EXPECT_EQ(sdk::AdRequestLog::Count("HintsRewarded"), 1);
    // The record of calls made to the library survives the restart, although the setting made by
    // that call doesn't.
    EXPECT_EQ(sdk::AppsFlyer::Count("setIsDebug"), 1);
    EXPECT_FALSE(sdk::AppsFlyer::IsDebug()) << "the library's own state goes with the process";

    engine::ResetProcessState();
    engine::ScriptHooks::RunResetHandlers(true);  // reset
    EXPECT_TRUE(sdk::Steering::Current().fill);
    EXPECT_TRUE(sdk::Steering::Current().remoteValues.empty());
    EXPECT_TRUE(sdk::FirebaseAnalytics::Events().empty());
    EXPECT_TRUE(sdk::AdRequestLog::Entries().empty());
}

TEST_F(ScriptBindingsTest, AdsCloseAndClickActOnTheAdOnScreen) {
    // Keeps the ad from closing by itself, so "closed" can come only from the command.
    Steer().autoCloseAds = false;
    sdk::AdDisplay::Presentation p;
    p.clicked = [this] { seen.push_back("clicked"); };
    p.closed = [this] { seen.push_back("closed"); };
    sdk::AdDisplay::Present(sdk::AdNetwork::Max, sdk::AdFormat::Interstitial, false, std::move(p));
    EXPECT_EQ(Path("ads.showing"), "interstitial");
    EXPECT_TRUE(Run("ads click"));
    EXPECT_TRUE(Run("ads close"));
    // Both commands act within the same frame, and their events arrive in the order given: the
    // click before the close, with focus returning last.
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"unfocus", "clicked", "closed", "focus"}));
}

}  // namespace
