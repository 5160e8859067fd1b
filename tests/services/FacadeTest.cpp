/*
 * Exercises the ad facade's rules: what happens offline, before initialisation, while app-open ads
 * are paused, and when the rating dialog is requested. Most effects are observed indirectly,
 * through log lines, callback counters, the ad request log and recorded quit requests. Since logs
 * and counters accumulate within a test, several tests clear them or compare against an earlier
 * reading, and the order of the checks matters. The last test plays ads and then searches the logs
 * and a dump of the component fields for configured ids and keys.
 */
#include <functional>

#include "ServicesFixture.h"
#include "engine/JsonFields.h"
#include "game/services/GooglePlayReviewManager.h"
#include "sdk/AppSettings.h"

namespace {

class FacadeTest : public ServicesTest {
  protected:
    // Booted and initialised by the loading screen; stays on the loading scene while consent is
    // pending (nothing starts Firebase).
    void BootInitialised() {
        Steer().consentStatus = sdk::Consent::Status::NotRequired;
        Boot();
        Frames(2);
        // A failed ASSERT returns from this helper only, so the calling test would still carry on.
        ASSERT_TRUE(K().isSDKInitialized());
    }
};

TEST_F(FacadeTest, OfflineRequestsWithTheCheckOnShowTheDialogAndCallNothing) {
    BootInitialised();
    Device().networkReachable = false;
    struct Case {
        bool check;
        bool dialog;
        bool pacingAsked;
    };
    // With the check on, an offline request stops at the dialog. With it off, the interstitial
    // request gets as far as the pacing question and the rewarded one reaches its component.
    for (Case c : {Case{true, true, false}, Case{false, false, true}}) {
        SCOPED_TRACE(c.check ? "check on" : "check off");
        K().EnableNoInternetCheck = c.check;
        // The dialog and the log are reset so that the second case can't pass or fail on what the
        // first one left behind.
        K().NoInternetDialog->SetActive(false);
        engine::Log::Clear();
        // All three callbacks raise the same counter, so the value 1 means that exactly one of
        // them ran, once.
        int calls = 0;
        const bool shown = K().ShowInterestitial("Home", [&calls] { ++calls; });
        K().showRewardedVideoAds(
            "ReviveAd", [&calls] { ++calls; }, [&calls] { ++calls; });
        EXPECT_FALSE(shown);
        EXPECT_EQ(Active("NoInternetDialog"), c.dialog);
        EXPECT_EQ(LogHas("LastAdShow Time: "), c.pacingAsked);
        // With the check off the rewarded request reaches the component, which finds nothing ready.
        EXPECT_EQ(calls, c.check ? 0 : 1);
        // The offline message is expected in both cases: turning the check off removes the dialog
        // and the block, but not the message.
        EXPECT_TRUE(LogHas("There is No Network Connection."));
    }
    // The total spans both cases, because the loop clears the engine log but not the ad request
    // log.
    EXPECT_EQ(sdk::AdRequestLog::Count("Home"), 2);
}

TEST_F(FacadeTest, RewardedInterstitialWithTheSwitchOffBecomesRewardedVideo) {
    BootInitialised();
    K().isRVInterAdmob = false;
    int failed = 0;
    K().showRVInter(
        "GiftAd", [] {}, [&failed] { ++failed; });
    // Both placeholders take the name, which shows that the request was handed on to the
    // rewarded-video path.
    EXPECT_EQ(K().Placeholder_RVInter, "GiftAd");
    EXPECT_EQ(K().Placeholder_RV, "GiftAd");
    EXPECT_EQ(failed, 1);  // nothing is loaded yet: the rewarded-video failure path
    ASSERT_EQ(sdk::AdRequestLog::Entries().size(), 2u);  // the menu banner, then this one request
    // The logged format stays the one that was asked for. Together with the size of 2, this shows
    // that the fallback adds no entry of its own.
    EXPECT_EQ(sdk::AdRequestLog::Entries().back().format, sdk::AdFormat::RewardedInterstitial);
}

TEST_F(FacadeTest, RequestsBeforeInitialisationEndTheAppInOrder) {
    // The facade is created by hand without Boot(), so no loading screen initialises it and the
    // requests below meet it uninitialised.
    engine::World::Create("Kestrova")->AddComponent<lotbreak::Kestrova>();
    Frames(1);
    struct Case {
        const char* what;
        std::function<void()> request;
        int quits;
    };
    const std::vector<Case> cases = {
        {"interstitial", [] { K().ShowInterestitial("Home", nullptr); }, 1},
        {"rewarded", [] { K().showRewardedVideoAds("ReviveAd", nullptr, nullptr); }, 1},
        {"big banner",
         [] {
             K().showBigBanner("x", sdk::AdMob::AdPosition::Bottom, sdk::Max::AdViewPosition::BottomCenter);
         },
         1},
        {"banner goes ahead",
         [] {
             K().ShowBanner("MainMenu", sdk::AdMob::AdSize::Banner(), sdk::AdMob::AdPosition::Top,
                            sdk::Max::AdViewPosition::TopCenter, true, false);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Quit requests add up over the cases, so each case is judged by the difference from this
        // reading.
        const int before = Device().quitRequests;
        c.request();
        EXPECT_EQ(Device().quitRequests - before, c.quits);
    }
    EXPECT_TRUE(LogHas("!!!!SDK is not Initialized. Make sure you have called init funtion.!!!"));
}

TEST_F(FacadeTest, OpenAdPauseLastsFifteenSecondsFromTheLastReenable) {
    BootInitialised();
    K().pauseOpenAdsTemporarily();
    K().enableOpenAdsWhichWereTemporarilyPaused();
    Run(10);
    K().enableOpenAdsWhichWereTemporarilyPaused();  // restarts the 15 s
    // This is 24.9 s after the first re-enable and 14.9 s after the second. Still being paused
    // therefore proves that the second call replaced the first timer; the next 0.2 s brings the
    // second to 15.1 s.
    Run(14.9);
    EXPECT_TRUE(K().isOpenAdsPaused());
    Run(0.2);
    EXPECT_FALSE(K().isOpenAdsPaused());
    // A count of one also rules out that the first timer fired on its own.
    EXPECT_EQ(LogCount("Temporary OpenAds Paused Disabled"), 1);
}

TEST_F(FacadeTest, FocusRules) {
    BootInitialised();
    // Paused: no app-open check at all.
    K().pauseOpenAdsTemporarily();
    lotbreak::Kestrova::NotifyFocus(true);
    EXPECT_TRUE(LogHas("Cannot Show Open Ads because they are Temporarily Disabled."));
    // The log is not cleared in this test, so this absence has to be checked before the final
    // focus event writes the same line.
    EXPECT_FALSE(LogHas("Show OpenAds on State Changed."));
    // A banner click: the focus loss that follows it leaves the flag; the return restarts the 15 s
    // re-enable timer.
    K().isBannerClicked = true;
    lotbreak::Kestrova::NotifyFocus(false);
    EXPECT_TRUE(LogHas("The App is in Bckground"));
    EXPECT_TRUE(K().isBannerClicked);
    // Regaining focus uses up the click flag and starts the timer, which ends between 14.9 s and
    // 15.1 s from here.
    lotbreak::Kestrova::NotifyFocus(true);
    EXPECT_FALSE(K().isBannerClicked);
    Run(14.9);
    EXPECT_TRUE(K().isOpenAdsPaused());
    Run(0.2);
    EXPECT_FALSE(K().isOpenAdsPaused());
    // With the pause over and no banner click pending, the same event now leads to the app-open
    // check.
    lotbreak::Kestrova::NotifyFocus(true);
    EXPECT_TRUE(LogHas("Show OpenAds on State Changed."));
}

TEST_F(FacadeTest, LogSwitchWritesTheNoticeOnce) {
    BootInitialised();
    K().EnableLogs = false;
    // Cleared after the switch is turned off, so that boot lines don't count and the notice is the
    // only line expected.
    engine::Log::Clear();
    lotbreak::Kestrova::log("one");
    K().isInternetAvailable();
    EXPECT_EQ(LogCount("Kestrova: All Logs are Disabled"), 1);
    EXPECT_FALSE(LogHas("one"));
    EXPECT_FALSE(LogHas("Checking Network"));
    K().LogException(nullptr, nullptr);
    // Three logging calls leave one line in total, so the exception call with null arguments added
    // nothing either.
    EXPECT_EQ(engine::Log::Lines().size(), 1u);
}

// The facade's own rule for its rating dialog: review switched on, not reviewed yet, the level.
TEST_F(FacadeTest, RatingDialogRule) {
    struct Case {
        const char* name;
        bool reviewEnabled;
        int reviewed;
        // Added to the configured review level, so the case holds whatever that level is: with
        // level 3, an offset of 1 asks for level 4.
        int levelOffset;
        bool shown;
        const char* line;
    };
    for (Case c :
         {Case{"review off", false, 0, 0, false, "Review System is Disabled."},
          Case{"already reviewed", true, 1, 0, false, "Cannot Show Review, Already done by User."},
          Case{"level matches", true, 0, 0, true, "Level Matched.Trying to Show Rating Dialog"},
          Case{"another level", true, 0, 1, false, "Level Not Matched.Rating Dialog will not be shown."}}) {
        SCOPED_TRACE(c.name);
        // TearDown comes first because GoogleTest has already run SetUp. The last SetUp of the
        // loop is paired with GoogleTest's own TearDown.
        TearDown();
        SetUp();
        BootInitialised();
        lotbreak::GooglePlayReviewManager::Instance->EnableInAppReview = c.reviewEnabled;
        K().setUserReviewValue(c.reviewed);
        EXPECT_EQ(K().ShowRateUsDialog(K().UserReviewLevelNo + c.levelOffset), c.shown);
        EXPECT_TRUE(LogHas(c.line));
        EXPECT_EQ(Active("RateUsDialog"), c.shown);
        // The value set above was persisted, and asking for the dialog doesn't alter it: even when
        // the dialog is shown, the user still counts as not reviewed.
        EXPECT_EQ(engine::SettingsStore::Current().GetInt("userhasreviewed", 0), c.reviewed);
    }
}

}  // namespace

namespace {

// Ad-unit ids and keys are settings of the app: they reach the networks, never a log line or a dump.
TEST_F(FacadeTest, UnitIdsAndKeysStayOutOfLogsAndDumps) {
    std::vector<std::string> secrets;
    // Settings are picked by a case-sensitive match on their names, so a new setting is covered
    // only if its name contains "ID" or "Key".
    for (const auto& key : sdk::AppSettings::Keys())
        if (key.find("ID") != std::string::npos || key.find("Key") != std::string::npos)
            secrets.push_back(sdk::AppSettings::Get(key));
    // Guards against an empty or shrunken list, with which the searches below would pass without
    // testing much.
    ASSERT_GE(secrets.size(), 15u);
    for (bool admob : {false, true}) {
        SCOPED_TRACE(admob ? "AdMob" : "MAX");
        TearDown();
        SetUp();
        Steer().remoteValues["SDKTestMode"] = true;  // the test units are swapped in as well
        // All five switches get the same value, so that one pass runs with them all on and the
        // other with them all off.
        for (const char* key : {"SDKisBannerAdmob", "SDKareIntertitialsAdmob", "SDKareRewardedAdmob",
                                "SDKisOpenAdsAdmob", "isRVInterAdmob"})
            Steer().remoteValues[key] = admob;
        BootToFirstScene();
        Run(2);
        K().ShowInterestitial("Home", nullptr);
        Run(2);
        K().showRewardedVideoAds(
            "ReviveAd", [] {}, nullptr);
        K().showBigBanner("Test", sdk::AdMob::AdPosition::Bottom, sdk::Max::AdViewPosition::BottomCenter);
        Run(2);
        // Without proof that ads were paid, the searches could pass merely because no ad code had
        // run.
        ASSERT_GE(EventCount("AdPaid"), 2);  // the ads did run
        std::string dumped;
        for (auto* object : engine::World::Objects()) {
            for (auto* component : object->components()) {
                engine::JsonWriter writer(engine::JsonWriter::Mode::Dump);
                component->Fields(writer);
                dumped += writer.result().dump();
            }
        }
        // Static fields belong to no object in the world, so the loop over components misses them
        // and they are dumped separately.
        engine::JsonWriter statics(engine::JsonWriter::Mode::Dump);
        lotbreak::FirebaseManager::StaticFields(statics);
        dumped += statics.result().dump();
        for (const auto& secret : secrets) {
            EXPECT_EQ(dumped.find(secret), std::string::npos) << secret;
            EXPECT_EQ(LogCount(secret), 0) << secret;
        }
    }
}

}  // namespace
