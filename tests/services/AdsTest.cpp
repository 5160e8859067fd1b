/*
 * Exercises ads through the facade K(): interstitials, rewarded video, rewarded interstitials,
 * banners and the app-open ad, served by MAX or AdMob. A test steers remote values and fill before
 * Start, since the boot is when the ads are loaded and the serving network is settled. It then
 * asks for an ad, runs frames so that the ad can show and close, and checks callbacks, flags, log
 * lines or analytics events. Tests whose cases each need their own boot call TearDown and SetUp
 * inside the loop.
 */
#include <functional>

#include "ServicesFixture.h"
#include "game/services/ads/AdmobBanners.h"
#include "game/services/ads/AdmobRVInter.h"
#include "game/services/ads/InterestitialsManager.h"
#include "game/services/ads/MaxBanners.h"
#include "game/services/ads/RVManager.h"
#include "sdk/Max.h"

using lotbreak::AdmobBanners;
using lotbreak::AdmobRVInter;
using lotbreak::InterestitialsManager;
using lotbreak::MaxBanners;
using lotbreak::RVManager;

namespace {

// Booted through the loading scene into the first scene, networks up and ads loaded.
class AdsTest : public ServicesTest {
  protected:
    void Start() {
        BootToFirstScene();
        Run(2);  // the start-up app-open ad has come and gone
    }
    // Dereferences the singleton, so it may be called only once the boot has created the manager.
    static InterestitialsManager& Inter() { return *InterestitialsManager::Instance.get(); }
    static RVManager& Rv() { return *RVManager::Instance.get(); }
};

TEST_F(AdsTest, TimeRuleNeedsStrictlyMoreThanTheGap) {
    Start();
    // With a gap of 30 s, the last ad is dated back by 29.9, 30.0 and 30.1 s; only 30.1 is
    // strictly more. Moving lastAdShownTime instead of the clock means that no frame has to run
    // between the cases.
    K().adTimerInter = 30;
    struct Case {
        double since;
        bool allowed;
    };
    for (Case c : {Case{29.9, false}, Case{30.0, false}, Case{30.1, true}}) {
        K().lastAdShownTime = engine::Clock::UtcNow() - c.since;
        EXPECT_EQ(K().canShowInterBecauseOfTimeCheck(), c.allowed) << c.since;
    }
    // A gap of 0 still needs some time to have passed, and one millisecond is enough.
    K().adTimerInter = 0;
    K().lastAdShownTime = engine::Clock::UtcNow() - 0.001;
    EXPECT_TRUE(K().canShowInterBecauseOfTimeCheck());
}

// Both cases make one refused request and then one that is granted. With an empty second callback
// the stored one survives and runs at the close, giving 1 and 0; a real second callback takes its
// place, giving 0 and 1.
TEST_F(AdsTest, RefusedRequestKeepsItsCallbackForTheNextCloseUnlessReplaced) {
    Start();
    K().adTimerInter = 30;
    struct Case {
        const char* what;
        bool replace;
        int first, second;
    };
    for (Case c : {Case{"kept", false, 1, 0}, Case{"replaced", true, 0, 1}}) {
        SCOPED_TRACE(c.what);
        int first = 0, second = 0;
        K().lastAdShownTime = engine::Clock::UtcNow();
        EXPECT_FALSE(K().ShowInterestitial("LevelComplete", [&first] { ++first; }));
        EXPECT_TRUE(LogHas("Cannot Show Ads because of time."));
        Run(1);
        // A refusal does not run the callback, and neither does the passing of time without an ad.
        EXPECT_EQ(first, 0);
        // 31 s is beyond the 30 s gap, so the next request passes the time rule.
        K().lastAdShownTime = engine::Clock::UtcNow() - 31;
        std::function<void()> next;
        if (c.replace) next = [&second] { ++second; };
        ASSERT_TRUE(K().ShowInterestitial("Home", next));
        EXPECT_TRUE(K().isOpenAdsPaused());
        Run(1.5);  // shown for 0.5 s, closed, reloaded
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_FALSE(K().AdShowingAtTheMoment);
    }
}

TEST_F(AdsTest, AdmobInterstitialCloseIsSettledInAFrameStep) {
    Steer().remoteValues["SDKareIntertitialsAdmob"] = true;
    Start();
    ASSERT_TRUE(K().isInterestitialAvailable());
    int closed = 0;
    ASSERT_TRUE(K().ShowInterestitial("BossLevelSkip", [&closed] { ++closed; }));
    // Steps one frame at a time, for at most 120 frames, to stop on the frame where the close is
    // first seen. A longer run would also run the callback and hide the gap between the two.
    for (int i = 0; i < 120 && !Inter().interAdClosed; ++i) Frames(1);
    ASSERT_TRUE(Inter().interAdClosed);  // the close has been heard, the callback is due
    EXPECT_EQ(closed, 0);
    Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(K().AdShowingAtTheMoment);
    Run(1);
    EXPECT_TRUE(K().isInterestitialAvailable());  // reloaded after the close
    // The count is read again after the reload, because loading a new ad must not run the old
    // callback a second time.
    EXPECT_EQ(closed, 1);
}

TEST_F(AdsTest, MaxLoadRetriesWaitLongerUpToSixtyFourSeconds) {
    Steer().fillByFormat[sdk::AdFormat::Interstitial] = false;
    Boot();
    std::vector<double> delays;
    for (int i = 0; i < 60 * 300 && delays.size() < 8; ++i) {
        // The manager may not exist before the first frame, so its count is taken as 0 until then.
        const int before = InterestitialsManager::Instance ? Inter().retryAttempt : 0;
        Frames(1);
        // A changed count marks a failed load, and the delay then in force is recorded. The delays
        // double from 2 to 64 and stay there. The first seven add up to 190 s, so the eighth is
        // reached within the loop's 300 s at 60 frames a second.
        if (Inter().retryAttempt != before) delays.push_back(Inter().retryDelay);
    }
    EXPECT_EQ(delays, (std::vector<double>{2, 4, 8, 16, 32, 64, 64, 64}));
}

TEST_F(AdsTest, MaxRewardBeforeOrAfterTheClose) {
    Start();
    int rewarded = 0, failed = 0;
    // Earned while on screen: paid at the close.
    K().showRewardedVideoAds(
        "ReviveAd", [&rewarded] { ++rewarded; }, [&failed] { ++failed; });
    // At 0.3 s the ad is still on screen; after one more second it has closed.
    Run(0.3);
    EXPECT_EQ(rewarded, 0);
    Run(1);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 0);
    // A reward that arrives after the close pays nobody now, but stays for the next close.
    Steer().reward = false;
    int second = 0, third = 0;
    K().showRewardedVideoAds(
        "HintsRewarded", [&second] { ++second; }, nullptr);
    Run(1.5);
    EXPECT_EQ(second, 0);
    // Calls the handler directly to deliver the late reward. Nobody is paid, but
    // rewardedVideoAdisCompleted stays set. Since reward is still steered to false, that leftover
    // flag is what pays third at the next close.
    Rv().OnRewardedAdReceivedRewardEvent("", sdk::Max::Reward{}, sdk::Max::AdInfo{});
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(Rv().rewardedVideoAdisCompleted);
    K().showRewardedVideoAds(
        "GiftAd", [&third] { ++third; }, nullptr);
    Run(1.5);
    EXPECT_EQ(third, 1);
    // The first callback was used up at its own close, so the later closes leave its count at 1.
    EXPECT_EQ(rewarded, 1);
}

TEST_F(AdsTest, NothingReadyCallsTheFailureCallbackDuringTheRequest) {
    Steer().fillByFormat[sdk::AdFormat::Rewarded] = false;
    Start();
    int failed = 0, rewarded = 0;
    K().showRewardedVideoAds(
        "SkipLevel", [&rewarded] { ++rewarded; }, [&failed] { ++failed; });
    // No frame has run since the request, so the failure callback must have been called inside it.
    EXPECT_EQ(failed, 1);
    Run(2);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(rewarded, 0);
    // A request counts in the log even when there was no ad to show.
    EXPECT_EQ(sdk::AdRequestLog::Count("SkipLevel"), 1);
}

TEST_F(AdsTest, AdmobRewardedCloseWithoutRewardKeepsTheCallback) {
    Steer().remoteValues["SDKareRewardedAdmob"] = true;
    Start();
    ASSERT_TRUE(K().areRewardedAdmob);
    ASSERT_TRUE(K().isRewardedVideoAvailable());
    Steer().reward = false;
    int rewarded = 0;
    K().showRewardedVideoAds(
        "ClaimX2", [&rewarded] { ++rewarded; }, nullptr);
    Run(1.5);
    EXPECT_EQ(rewarded, 0);
    EXPECT_TRUE(LogHas("Rewarded Video Ad is not completed or callback is Null."));
    // The manager still holds the callback after a close without a reward; it is emptied only once
    // a reward has been paid.
    EXPECT_TRUE(static_cast<bool>(Rv().rewardedVideoAdCallbackAction));
    // With the reward the callback runs once, inside a frame after the close.
    Steer().reward = true;
    K().showRewardedVideoAds(
        "ClaimX2", [&rewarded] { ++rewarded; }, nullptr);
    Run(1.5);
    // Both requests raise the same counter, so 1 means that the callback kept from the first
    // request did not run along with the second.
    EXPECT_EQ(rewarded, 1);
    EXPECT_FALSE(static_cast<bool>(Rv().rewardedVideoAdCallbackAction));
}

TEST_F(AdsTest, AdmobRewardedShowFailureReportsToTheCaller) {
    Steer().remoteValues["SDKareRewardedAdmob"] = true;
    Start();
    ASSERT_TRUE(K().isRewardedVideoAvailable());
    Steer().showError = "the ad could not be shown";
    int failed = 0;
    K().showRewardedVideoAds(
        "RaceStart", [] {}, [&failed] { ++failed; });
    // The pause begins with the request, before the failure is known.
    EXPECT_TRUE(K().isOpenAdsPaused());
    Run(0.5);
    EXPECT_EQ(failed, 1);
    // Brings the time since the request to 15.5 s. The pause has to run out by then even though
    // the ad never showed and so never closed.
    Run(15);
    EXPECT_FALSE(K().isOpenAdsPaused());
}

TEST_F(AdsTest, AdmobRewardedInterstitialSettlesInTheNextFrameAndReloadsLater) {
    Steer().remoteValues["isRVInterAdmob"] = true;
    Start();
    ASSERT_TRUE(AdmobRVInter::Instance);
    ASSERT_TRUE(K().isRewardedInterestitialAvailble());
    int done = 0, failed = 0;
    K().showRVInter(
        "TrophyMultiplier", [&done] { ++done; }, [&failed] { ++failed; });
    Run(1.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failed, 0);
    // The close starts a load with a wait of 2 s. The ad is therefore unavailable here, 1.5 s
    // after the request, and available again at 3.5 s.
    EXPECT_EQ(AdmobRVInter::Instance->retryAttempt, 1);
    EXPECT_DOUBLE_EQ(AdmobRVInter::Instance->retryDelay, 2);
    EXPECT_FALSE(K().isRewardedInterestitialAvailble());
    Run(2);
    EXPECT_TRUE(K().isRewardedInterestitialAvailble());
}

// The reports of a paid impression reach analytics in the order each handler sends them: rewarded
// video sends its first-launch event before the ad data event, interstitials after it.
TEST_F(AdsTest, PaidImpressionReportsInHandlerOrder) {
    struct Case {
        const char* what;
        const char* remoteKey;  // null: MAX serves
        bool rewarded;
        // The expected events in sending order. Only the MAX rows begin with ad_impression.
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"MAX rewarded video", nullptr, true, {"ad_impression", "D0_RV_Imp", "AdPaid"}},
        {"AdMob rewarded video", "SDKareRewardedAdmob", true, {"D0_RV_Imp", "AdPaid"}},
        {"MAX interstitial", nullptr, false, {"ad_impression", "AdPaid", "D0_Inter_Imp"}},
        {"AdMob interstitial", "SDKareIntertitialsAdmob", false, {"AdPaid", "D0_Inter_Imp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();  // a fresh first launch per case
        SetUp();
        if (c.remoteKey) Steer().remoteValues[c.remoteKey] = true;
        Start();
        // The D0_ events belong to the first launch, so the expected lists hold only in session 1.
        ASSERT_EQ(Fm().SDKsessionNumber, 1);
        ASSERT_TRUE(c.rewarded ? K().isRewardedVideoAvailable() : K().isInterestitialAvailable());
        // Marks where this ad's events begin, so that reports from the boot and the start-up ad
        // stay out of the comparison.
        const size_t before = sdk::FirebaseAnalytics::Events().size();
        if (c.rewarded)
            K().showRewardedVideoAds(
                "ReviveAd", [] {}, nullptr);
        else
            ASSERT_TRUE(K().ShowInterestitial("Home", nullptr));
        Run(1.5);
        std::vector<std::string> sent;
        const auto& events = sdk::FirebaseAnalytics::Events();
        for (size_t i = before; i < events.size(); ++i) {
            const std::string& name = events[i].name;
            // rfind with position 0 tests for the D0_ prefix. Other events are skipped, so the
            // comparison covers just the relative order of the paid reports.
            if (name == "ad_impression" || name == "AdPaid" || name.rfind("D0_", 0) == 0)
                sent.push_back(name);
        }
        EXPECT_EQ(sent, c.events);
    }
}

TEST_F(AdsTest, CollapsibleExtrasByPosition) {
    Steer().remoteValues["SDKisBannerAdmob"] = true;
    Start();
    using P = sdk::AdMob::AdPosition;
    struct Case {
        P position;
        bool requested, allowed;
        const char* extra;  // null: none
    };
    // The extra names the edge where the banner sits: TopRight gives top, BottomLeft gives bottom,
    // and Center, which has no edge, gives none. In the last two rows either the request or the
    // permission is missing, and each lack alone is enough to leave the extra out.
    for (Case c : {Case{P::Top, true, true, "top"}, Case{P::TopRight, true, true, "top"},
                   Case{P::Bottom, true, true, "bottom"}, Case{P::BottomLeft, true, true, "bottom"},
                   Case{P::Center, true, true, nullptr}, Case{P::Top, false, true, nullptr},
                   Case{P::Top, true, false, nullptr}}) {
        SCOPED_TRACE(sdk::AdMob::PositionName(c.position));
        // The permission is a switch on the facade, while the request is an argument of the single
        // call.
        K().isBannerCollapseable = c.allowed;
        K().ShowBanner("MainMenu", sdk::AdMob::AdSize::Banner(), c.position,
                       sdk::Max::AdViewPosition::TopCenter, c.requested, false);
        auto& view = AdmobBanners::Instance->SimplebannerView;
        ASSERT_TRUE(view && view->LastRequest());
        const auto& extras = view->LastRequest()->extras;
        if (c.extra) {
            ASSERT_EQ(extras.count("collapsible"), 1u);
            EXPECT_EQ(extras.at("collapsible"), c.extra);
        } else {
            EXPECT_EQ(extras.count("collapsible"), 0u);
        }
    }
}

TEST_F(AdsTest, AdaptiveBannersOnlyWhenAllowed) {
    Steer().remoteValues["SDKisBannerAdmob"] = true;
    Start();
    struct Case {
        bool allowed, requested, adaptive;
    };
    // The facade's switch and the caller's argument must both be true; either one being false
    // gives a size that is not adaptive.
    for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        K().isBannerAdaptive = c.allowed;
        K().ShowBanner("MainMenu", sdk::AdMob::AdSize::Banner(), sdk::AdMob::AdPosition::Top,
                       sdk::Max::AdViewPosition::TopCenter, false, c.requested);
        EXPECT_EQ(AdmobBanners::Instance->SimplebannerView->GetAdSize().adaptive, c.adaptive);
    }
}

TEST_F(AdsTest, BannerThatLoadsAfterAHideIsHiddenAtOnce) {
    Start();
    K().ShowBanner("MainMenu", sdk::AdMob::AdSize::Banner(), sdk::AdMob::AdPosition::Top,
                   sdk::Max::AdViewPosition::TopCenter, true, false);
    // The hide follows the show with no frame in between, and bannerHideCallSent is still set a
    // second later, as the assertion below requires.
    K().hideBanner();
    Run(1);
    EXPECT_FALSE(K().bannerBeingShown);
    EXPECT_FALSE(sdk::Max::IsAdViewVisible(K().ApplovinBannerUnitID));
    // A load answer that still arrives after the hide takes the banner down and clears the request.
    ASSERT_TRUE(K().bannerHideCallSent);
    MaxBanners::Instance->SimpleHandleOnAdLoaded(K().ApplovinBannerUnitID, sdk::Max::AdInfo{});
    EXPECT_FALSE(K().bannerBeingShown);
    EXPECT_FALSE(K().bannerHideCallSent);
}

TEST_F(AdsTest, BannerClickPausesOpenAdsAndReportsItsFormatAndPlacement) {
    struct Case {
        bool admob, big;
        const char* format;
    };
    for (Case c : {Case{true, false, "Banner"}, Case{true, true, "MedRect"}, Case{false, false, "Banner"},
                   Case{false, true, "MedRect"}}) {
        SCOPED_TRACE(std::string(c.admob ? "AdMob " : "MAX ") + c.format);
        TearDown();  // a fresh start per case: the click leaves the app
        SetUp();
        if (c.admob) Steer().remoteValues["SDKisBannerAdmob"] = true;
        Start();
        if (c.big)
            K().showBigBanner("GiftBox", sdk::AdMob::AdPosition::BottomLeft,
                              sdk::Max::AdViewPosition::BottomLeft);
        else
            K().ShowBanner("Home", sdk::AdMob::AdSize::Banner(), sdk::AdMob::AdPosition::Bottom,
                           sdk::Max::AdViewPosition::BottomCenter, false, false);
        Run(1);
        const sdk::AdFormat shown = c.big ? sdk::AdFormat::BigBanner : sdk::AdFormat::Banner;
        // The boot asks for a menu banner too, so the id is looked up by format; 0 means that none
        // was found.
        int id = 0;
        for (const auto& b : sdk::AdDisplay::Banners())
            if (b.format == shown) id = b.id;
        ASSERT_NE(id, 0);
        Fm().logBannerAdData = true;  // MAX leaves standard banner data out unless asked
        // The pause must be off before the click, or finding it on afterwards would prove nothing.
        ASSERT_FALSE(K().pauseOpenAds);
        const size_t before = sdk::FirebaseAnalytics::Events().size();
        ASSERT_TRUE(sdk::AdDisplay::ClickBanner(id));
        Run(0.1);
        EXPECT_TRUE(K().pauseOpenAds);    // no app-open ad greets the return from the click
        std::vector<std::string> clicks;  // "placement/format" of each click report
        const auto& events = sdk::FirebaseAnalytics::Events();
        for (size_t i = before; i < events.size(); ++i) {
            if (events[i].name != "AdClick") continue;
            std::string placement, format;
            for (const auto& p : events[i].parameters) {
                // std::get throws if the value is not text, so a placement sent as another type
                // fails the test.
                if (p.name == "Placeholder") placement = std::get<std::string>(p.value);
                if (p.name == "AdFormat") format = std::get<std::string>(p.value);
            }
            clicks.push_back(placement + "/" + format);
        }
        // Compares the whole list, so a second click report would fail too. A big banner gives
        // GiftBox/MedRect and a standard one Home/Banner, on either network.
        EXPECT_EQ(clicks, std::vector<std::string>{std::string(c.big ? "GiftBox/" : "Home/") + c.format});
    }
}

TEST_F(AdsTest, AppOpenAdHidesTheBannerAndAsksForItAgain) {
    BootToFirstScene();
    Run(2);
    // The log line is the evidence of the hide, because by now the banner is visible again and its
    // state no longer shows that it was gone.
    EXPECT_TRUE(LogHas("Hiding BannerAds"));
    EXPECT_FALSE(K().OpenAdCheck_BannerBeingShown);
    EXPECT_TRUE(K().bannerBeingShown);
    EXPECT_TRUE(sdk::Max::IsAdViewVisible(K().ApplovinBannerUnitID));
    EXPECT_EQ(sdk::AdRequestLog::Count("MainMenu"), 1);  // the re-show is no request of the game
    // The menu banner: asked for once the facade is initialised, so at the top.
    const auto banners = sdk::AdDisplay::Banners();
    // A single entry shows that the re-show did not add a second banner.
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].position, "TopCenter");
}

// The menu banner is asked for before the remote values arrive; with "SDKisBannerAdmob" on, AdMob
// serves it, and the start-up app-open ad (hide, then show again) leaves that one banner alone.
TEST_F(AdsTest, BannerAskedForBeforeTheRemoteValuesShowsOnTheirNetworkOnly) {
    struct Case {
        bool admob;
        sdk::AdNetwork network;
    };
    for (Case c : {Case{true, sdk::AdNetwork::AdMob}, Case{false, sdk::AdNetwork::Max}}) {
        SCOPED_TRACE(c.admob ? "AdMob" : "MAX");
        TearDown();
        SetUp();
        Steer().remoteValues["SDKisBannerAdmob"] = c.admob;
        Start();
        Run(2);
        const auto banners = sdk::AdDisplay::Banners();
        // One banner in total means that the other network shows none, whichever of the two
        // serves.
        ASSERT_EQ(banners.size(), 1u);
        EXPECT_EQ(banners[0].network, c.network);
        EXPECT_EQ(banners[0].format, sdk::AdFormat::Banner);
        EXPECT_EQ(sdk::Max::IsAdViewVisible(K().ApplovinBannerUnitID), !c.admob);
    }
}

// After a banner click the player is away for longer than the pause; the return still brings no
// app-open ad for 15 s, counted from the return.
TEST_F(AdsTest, OpenAdPauseAfterABannerClickCountsFromTheReturn) {
    // 20 s away is longer than the 15 s pause, so a pause counted from the click would already be
    // over at the return.
    Steer().clickAwayDuration = 20;
    Start();
    int id = 0;
    for (const auto& b : sdk::AdDisplay::Banners()) id = b.id;
    ASSERT_NE(id, 0);
    ASSERT_TRUE(sdk::AdDisplay::ClickBanner(id));
    Run(0.1);
    ASSERT_FALSE(sdk::AdDisplay::AppHasFocus());
    EXPECT_TRUE(K().isBannerClicked);  // the loss of focus is the click itself
    // Taken while the app is away, so that a check made at the return would raise the count.
    const int checksBefore = LogCount("Show OpenAds on State Changed.");
    Run(20);
    ASSERT_TRUE(sdk::AdDisplay::AppHasFocus());
    EXPECT_FALSE(K().isBannerClicked);
    EXPECT_TRUE(K().pauseOpenAds);
    EXPECT_EQ(LogCount("Show OpenAds on State Changed."), checksBefore);
    // The return comes about 20 s after the click and the previous run ended at 20.1 s. This run
    // ends at 34.6 s, which is 14.6 s after the return, and the next at 15.6 s, so the two checks
    // lie on either side of 15 s.
    Run(14.5);
    EXPECT_TRUE(K().pauseOpenAds);
    Run(1);
    EXPECT_FALSE(K().pauseOpenAds);
}

}  // namespace
