/*
 * Boots the app against steered consent answers, ad load times and remote values, runs simulated
 * time, and checks which scene, panel and ad networks result. Steering comes before the boot,
 * because the start-up sequence acts on those values as it runs. The tests that loop over a table
 * call SetUp and TearDown around each row, so that rows do not share a world.
 */
#include <functional>
#include <map>

#include "ServicesFixture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "game/services/PrivacyManager.h"
#include "game/services/ads/MaxBanners.h"
#include "game/services/ads/MaxOpenAds.h"
#include "sdk/AdMob.h"
#include "sdk/Max.h"

using lotbreak::MaxOpenAds;
using lotbreak::PrivacyManager;

namespace {

class StartUpTest : public ServicesTest {};

// One consent answer and its outcome. The started and consented flags are separate expectations
// because they do not follow each other: a dismissed form leaves consent true without Firebase,
// and an answer with an error does the reverse.
struct ConsentCase {
    const char* what;
    std::function<void()> steer;
    bool panelShown;
    bool firebaseStarted;
    bool consented;
    const char* logLine;
};

TEST_F(StartUpTest, ConsentAnswersDecideThePanelAndTheFirebaseStart) {
    using Status = sdk::Consent::Status;
    using Form = sdk::Consent::FormOutcome;
    const std::vector<ConsentCase> cases = {
        {"obtained", [] { Steer().consentStatus = Status::Obtained; }, false, true, true,
         "Consent has been obtained"},
        {"not required", [] { Steer().consentStatus = Status::NotRequired; }, true, false, false,
         "Show custom privacy"},
        {"unknown", [] { Steer().consentStatus = Status::Unknown; }, true, false, false,
         "Show custom privacy"},
        {"not required, accepted before",
         [] {
             // The stored 1 stands for a panel accepted in an earlier run. The log line of the
             // custom panel still appears, but the panel stays hidden and Firebase starts, unlike
             // the plain "not required" row.
             Steer().consentStatus = Status::NotRequired;
             engine::SettingsStore::Current().SetInt("consented-privacy", 1);
         },
         false, true, true, "Show custom privacy"},
        {"required, form accepted",
         [] {
             Steer().consentStatus = Status::Required;
             Steer().consentForm = Form::Obtained;
         },
         false, true, true, "Consent has been gathered"},
        {"required, form error",
         [] {
             Steer().consentStatus = Status::Required;
             Steer().consentForm = Form::Error;
         },
         false, true, true, "Consent gathering failed"},
        {"required, form dismissed: no services",
         [] {
             Steer().consentStatus = Status::Required;
             Steer().consentForm = Form::Dismissed;
         },
         false, false, true, "Consent does not allow ads"},
        {"answer with an error", [] { Steer().consentError = true; }, false, true, false,
         "Error in OnConsentInfoUpdated "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework has already run SetUp once before this body and runs TearDown once
        // after it, so both must bear being called again. The steering has to sit between SetUp
        // and Boot.
        SetUp();
        c.steer();
        Boot();
        Run(1.5);
        EXPECT_EQ(Active("privacyPolicyGO"), c.panelShown);
        // The session number doubles as the sign of a Firebase start: it is 0 until then and 1
        // after the first one.
        EXPECT_EQ(Fm().SDKsessionNumber, c.firebaseStarted ? 1 : 0);
        EXPECT_EQ(PrivacyManager::isConsented, c.consented);
        EXPECT_TRUE(LogHas(c.logLine));
        // Nobody is left on the loading screen except a player who has not answered the panel.
        Run(10);
        // Comparing the two booleans checks both directions: a waiting player who is let through
        // fails the test just as a stuck one does.
        EXPECT_EQ(engine::SceneManager::activeSceneName() == "Loading", c.panelShown);
        TearDown();
    }
}

// Goes through the real button instead of calling the handler, so the wiring of the scene's button
// is tested along with the storing of the answer.
TEST_F(StartUpTest, AcceptingThePanelStoresItAndStartsFirebase) {
    Steer().consentStatus = sdk::Consent::Status::NotRequired;
    Boot();
    Run(1);
    ASSERT_TRUE(Active("privacyPolicyGO"));
    auto* accept = engine::World::FindByName("OnClickAccept")->GetComponent<engine::Button>();
    // Fails here both when the object has no Button and when the button refuses the press.
    ASSERT_TRUE(accept && accept->Press());
    Frames(1);
    EXPECT_FALSE(Active("privacyPolicyGO"));
    EXPECT_EQ(engine::SettingsStore::Current().GetInt("consented-privacy", 0), 1);
    EXPECT_EQ(Fm().SDKsessionNumber, 1);
}

TEST_F(StartUpTest, FirstSceneDependsOnTheLevelReached) {
    struct Case {
        int storedLevelIndex;
        const char* scene;
    };
    for (Case c : {Case{0, "Game"}, Case{3, "MainMenu"}}) {
        SetUp();
        // The boot chooses its first scene from this stored index, so it has to be written
        // beforehand: 0 leads straight into Game, 3 leads to MainMenu.
        engine::SettingsStore::Current().SetInt("currentLevelIndex", c.storedLevelIndex);
        BootToFirstScene();
        EXPECT_EQ(engine::SceneManager::activeSceneName(), c.scene);
        // The services keep their own copy of the scene name, which has to agree with the scene
        // manager's.
        EXPECT_EQ(K().currentActiveSceneName, c.scene);
        TearDown();
    }
}

TEST_F(StartUpTest, WaitLimitLeavesTheLoadingScene) {
    Steer().loadDuration = 30;  // the start-up ad never arrives in time
    Boot();
    Run(1);  // Firebase is ready and the wait limit runs
    ASSERT_TRUE(LogHas("Call sent to load OpenAds."));
    // Seven seconds have now run since the boot and the scene is still Loading. After 1.5 s more,
    // at 8.5 s, it has changed, so the switch falls inside that window.
    Run(6);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Loading");
    Run(1.5);
    EXPECT_TRUE(LogHas("Scene Switched after Waiting for Ad. 7S"));
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Game");
}

TEST_F(StartUpTest, StartUpAdSwitchesTheSceneAtOnceAndShowsAFifthOfASecondLater) {
    Steer().loadDuration = 3;
    Steer().showDuration = 1;
    Boot();
    double loadedAt = -1, sceneAt = -1, shownAt = -1;
    // The load time changes when an ad arrives, so its value right after the boot is the baseline
    // for spotting that moment.
    const double startLoadTime = MaxOpenAds::Instance->loadTime;
    // Steps single frames to time each event to the frame. The cap of 480 frames ends the loop if
    // no ad appears; shownAt then stays at -1.
    for (int i = 0; i < 60 * 8 && shownAt < 0; ++i) {
        Frames(1);
        const double t = engine::Time::unscaledTime;
        // The test for a negative value makes each time stick at the first frame where its
        // condition holds.
        if (loadedAt < 0 && MaxOpenAds::Instance->loadTime != startLoadTime) loadedAt = t;
        if (sceneAt < 0 && engine::SceneManager::activeSceneName() == "Game") sceneAt = t;
        if (shownAt < 0 && sdk::AdDisplay::Current()) shownAt = t;
    }
    ASSERT_GT(loadedAt, 3.0);
    const double frame = engine::Time::kFixedStep;
    // Requested in the next frame, in effect one frame later.
    EXPECT_NEAR(sceneAt - loadedAt, 2 * frame, 1e-6);
    // The delay of 0.2 s need not end on a frame boundary and is only seen once per frame, hence a
    // slack of one and a half frames.
    EXPECT_NEAR(shownAt - loadedAt, 0.2 + frame, 1.5 * frame);
    EXPECT_EQ(sdk::AdDisplay::Current()->format, sdk::AdFormat::AppOpen);
    // Runs well past the wait limit to prove that its timer does not switch the scene a second
    // time after the ad already did.
    Run(10);
    EXPECT_FALSE(LogHas("Scene Switched after Waiting for Ad."));
}

TEST_F(StartUpTest, OpenAdsSwitchedOffLeaveAtOnce) {
    Steer().remoteValues["SDKEnableOpenAds"] = false;
    Boot();
    Run(1);
    // Besides leaving at once, the app must not request an ad at all, which the missing loading
    // line below shows.
    EXPECT_TRUE(LogHas("Open Ads are disabled. Cannot Show."));
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Game");
    EXPECT_FALSE(LogHas("Loading Open Ads. "));
}

TEST_F(StartUpTest, ReturnToTheForegroundNeedsThirtySecondsAndNoPause) {
    // Lets another app-open ad load after the start-up one; the cases below need one ready to
    // show.
    Steer().remoteValues["SDKMultipleOpenAds"] = true;
    BootToFirstScene();
    Run(3);  // the start-up ad closed and a new one has loaded
    ASSERT_TRUE(MaxOpenAds::Instance->IsOpenAdAvailable());
    struct Case {
        const char* what;
        double sinceLastAd;
        bool paused;
        bool shown;
    };
    // The limit is strict: exactly 30 s is still refused and 31 s passes. The last row has enough
    // time behind it, so only the pause can hold the ad back.
    for (Case c : {Case{"25 s after an ad", 25, false, false}, Case{"30 s after an ad", 30, false, false},
                   Case{"31 s after an ad", 31, false, true}, Case{"31 s but paused", 31, true, false}}) {
        SCOPED_TRACE(c.what);
        // Moves the last ad into the past instead of running the clock, which keeps the loaded ad
        // and the scene as they are between cases.
        K().lastAdShownTime = engine::Clock::UtcNow() - c.sinceLastAd;
        K().pauseOpenAds = c.paused;
        // Cleared for each case, since a flag set by an earlier one would look like a new show.
        MaxOpenAds::Instance->flg_showOpenAd = false;
        lotbreak::Kestrova::NotifyFocus(true);
        EXPECT_EQ(MaxOpenAds::Instance->flg_showOpenAd, c.shown);
        if (c.shown) {
            EXPECT_EQ(K().Placeholder_OpenAd, "OnResume");
        }
    }
    MaxOpenAds::Instance->flg_showOpenAd = false;
}

TEST_F(StartUpTest, LoadingBarWaitsForConsent) {
    Steer().consentStatus = sdk::Consent::Status::NotRequired;
    Boot();
    auto* fill = engine::World::FindByName("loadingFill")->GetComponent<engine::Image>();
    auto* car = engine::World::FindByName("vehicleImage")->GetComponent<engine::RectTransform>();
    // The bar is 800 wide about its centre; the car's path is shifted left by 0.5.
    const float startX = -400.5f + 800 * 0.18f;
    // With the panel unanswered, bar and car must still stand at their 18 % start after 2.1 s,
    // although the splash has gone by then.
    Run(2.1);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.18f);
    EXPECT_NEAR(car->anchoredPosition.x, startX, 1e-3);
    EXPECT_FALSE(Active("splashGO"));
    PrivacyManager::Instance->OnClickAccept();
    // The bar does not move at once on accepting: it still holds at 0.34 s and has moved by 0.39
    // s.
    Run(0.34);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.18f);
    Run(0.05);
    EXPECT_GT(fill->fillAmount, 0.18f);
    EXPECT_GT(car->anchoredPosition.x, startX);
}

}  // namespace

namespace {

// Remote values that differ from the defaults, the log lines they must lead to, and which of the
// two SDKs ends up started. An empty map tests the defaults.
struct NetworkCase {
    const char* what;
    std::map<std::string, bool> remote;
    std::vector<const char*> logs;
    bool maxStarted;
    bool admobStarted;
};

TEST_F(StartUpTest, NetworksStartInTheOrderOfTheAppOpenNetwork) {
    const std::vector<NetworkCase> cases = {
        {"MAX serves everything", {}, {"Max SDK Initted.", "Admob Not Inited for Banners."}, true, false},
        {"MAX app-open, AdMob banners",
         {{"SDKisBannerAdmob", true}},
         {"Admob Inited for Banners."},
         true,
         true},
        {"MAX app-open, AdMob interstitials",
         {{"SDKareIntertitialsAdmob", true}},
         {"Admob Inited for Inters or Rewarded."},
         true,
         true},
        {"AdMob app-open, MAX interstitials",
         {{"SDKisOpenAdsAdmob", true}},
         {"Admob SDK Initted.", "Inters or Rewarded are Max, Initing Max.", "Max SDK Initted."},
         true,
         true},
        {"AdMob serves everything",
         {{"SDKisOpenAdsAdmob", true}, {"SDKareIntertitialsAdmob", true}, {"SDKareRewardedAdmob", true}},
         {"Admob SDK Initted.", "Inters & RV from Admob."},
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Has to happen before the boot, since the remote values decide which network is
        // initialised first and whether the other is needed.
        for (const auto& [key, value] : c.remote) Steer().remoteValues[key] = value;
        BootToFirstScene();
        EXPECT_EQ(engine::SceneManager::activeSceneName(), "Game");
        for (const char* line : c.logs) EXPECT_TRUE(LogHas(line)) << line;
        EXPECT_EQ(sdk::Max::IsInitialized(), c.maxStarted);
        EXPECT_EQ(sdk::AdMob::IsInitialized(), c.admobStarted);
        // Checked only for rows that start AdMob, where its callbacks must be switched to the main
        // thread before game code can handle them.
        if (c.admobStarted) {
            EXPECT_TRUE(sdk::AdMob::RaisesAdEventsOnMainThread());
        }
        if (c.maxStarted) {
            // Only the AdMob-first order passes the do-not-sell flag; only the MAX-first order the consent.
            const auto privacy = sdk::Max::Privacy();
            EXPECT_EQ(privacy.userId, "USER_ID");
            // has_value tells "never passed" from "passed as false". In the row with AdMob
            // app-open and MAX interstitials the do-not-sell flag is set and the consent is
            // absent; in the three MAX-first rows it is the other way round.
            EXPECT_EQ(privacy.doNotSell.has_value(), K().isOpenAdsAdmob);
            EXPECT_EQ(privacy.hasUserConsent.has_value(), !K().isOpenAdsAdmob);
        }
        TearDown();
    }
}

TEST_F(StartUpTest, InitialisationRunsOnce) {
    Boot();
    Frames(3);
    ASSERT_TRUE(K().isSDKInitialized());
    // Taken as a baseline, so that the check below covers only what the second call adds.
    const int quits = Device().quitRequests;
    // The repeated call still logs the version line, giving two, and takes over the new banner
    // position. The app update line stays at one, because that step belongs to the part that runs
    // once.
    K().initKestrova(sdk::AdMob::AdPosition::Top, sdk::Max::AdViewPosition::TopLeft, true);
    EXPECT_EQ(LogCount("App Update is Disabled."), 1);
    EXPECT_EQ(LogCount("SDK VERSION: Kestrovas_2_7"), 2);
    EXPECT_EQ(lotbreak::MaxBanners::Instance->CurrentSimpleBannerPosition, sdk::Max::AdViewPosition::TopLeft);
    EXPECT_EQ(Device().quitRequests, quits);
}

}  // namespace
