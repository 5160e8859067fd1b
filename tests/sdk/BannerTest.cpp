/*
 * Checks banner ads made as AdMob view objects and as MAX banners addressed by unit id, both of
 * which appear in the one on-screen list, AdDisplay::Banners. The fixtures turn callbacks into
 * short words in `seen`; tests run time forward until a load answers, then compare the order of
 * those words with what is on screen. An AdMob view leaves the screen when its owner drops it,
 * while a MAX banner stays until it is hidden or destroyed by id.
 */
#include "StandInFixture.h"
#include "sdk/AdMobBannerView.h"
#include "sdk/Max.h"
#include "sdk/ScriptBindings.h"

namespace {

class AdMobBannerTest : public StandInTest {
  protected:
    std::shared_ptr<sdk::AdMobBannerView> Make(sdk::AdMob::AdSize size = sdk::AdMob::AdSize::Banner()) {
        auto view = sdk::AdMob::CreateBanner("banner-under-test", size, sdk::AdMob::AdPosition::Top);
        // The callbacks are attached before the view is handed out, so a test cannot start a load
        // that goes unheard.
        view->OnBannerAdLoaded = [this] { seen.push_back("loaded"); };
        view->OnBannerAdLoadFailed = [this](const sdk::AdMob::AdError& e) {
            seen.push_back("loadFailed:" + std::to_string(e.code));
        };
        view->OnAdImpressionRecorded = [this] { seen.push_back("impression"); };
        view->OnAdPaid = [this](const sdk::AdMob::AdValue&) { seen.push_back("paid"); };
        view->OnAdClicked = [this] { seen.push_back("clicked"); };
        view->OnAdFullScreenContentOpened = [this] { seen.push_back("opened"); };
        view->OnAdFullScreenContentClosed = [this] { seen.push_back("closed"); };
        return view;
    }
};

TEST_F(AdMobBannerTest, ALoadedBannerIsOnScreenAndPaysOncePerLoad) {
    auto view = Make();
    view->LoadAd({});
    Run(0.3);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "impression", "paid"}));
    ASSERT_EQ(sdk::AdDisplay::Banners().size(), 1u);
    EXPECT_EQ(sdk::AdDisplay::Banners()[0].position, "Top");
    EXPECT_EQ(sdk::AdDisplay::Banners()[0].format, sdk::AdFormat::Banner);

    view->Hide();
    view->Show();
    Frames(2);
    EXPECT_EQ(seen.size(), 3u) << "showing again is not a new impression";
    // Destroy is not called here: releasing the pointer alone has to take the banner off the
    // screen.
    view.reset();
    EXPECT_TRUE(sdk::AdDisplay::Banners().empty()) << "a dropped view leaves the screen";
}

TEST_F(AdMobBannerTest, HiddenOrFailedBannersAreNotOnScreen) {
    auto hidden = Make();
    // Hiding before the load does not stop the load. It does keep the banner off screen, so
    // neither an impression nor a payment follows.
    hidden->Hide();
    hidden->LoadAd({});
    Run(0.3);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(sdk::AdDisplay::Banners().empty());

    seen.clear();
    // With no ad to fill the request, the load fails with code 3. The hidden view from above is
    // still alive, so the empty list below covers both.
    Steer().fill = false;
    auto unfilled = Make(sdk::AdMob::AdSize::MediumRectangle());
    unfilled->LoadAd({});
    Run(0.3);
    EXPECT_EQ(seen, (std::vector<std::string>{"loadFailed:3"}));
    EXPECT_TRUE(sdk::AdDisplay::Banners().empty());
}

TEST_F(AdMobBannerTest, AClickOpensAndTheAppLosesFocusUntilThePlayerReturns) {
    auto view = Make();
    view->LoadAd({});
    Run(0.3);
    seen.clear();
    // The click goes through the display's own id for the banner, not through the view.
    ASSERT_TRUE(sdk::AdDisplay::ClickBanner(sdk::AdDisplay::Banners()[0].id));
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "opened", "unfocus"}));
    // The ad closes before the app regains focus, so code that reacts to focus already finds the
    // ad gone.
    Run(1.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "opened", "unfocus", "closed", "focus"}));
}

TEST_F(AdMobBannerTest, ADestroyedViewAnswersNothing) {
    auto view = Make();
    view->LoadAd({});
    // The load is still pending and `view` is still held, so the late answer has to be dropped
    // because of Destroy, not because the object is gone.
    view->Destroy();
    Run(0.5);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(sdk::AdDisplay::Banners().empty());
}

class MaxBannerTest : public StandInTest {
  protected:
    static constexpr const char* kUnit = "banner-under-test";
    void SetUp() override {
        StandInTest::SetUp();
        sdk::Max::SetSdkKey("key");
        sdk::Max::InitializeSdk();
        // Gives the initialization time to finish before a test creates a banner.
        Run(0.1);
        // Both event sets have the same members, so one loop wires them. `kind` is captured by
        // value because it goes out of scope at the end of each pass.
        for (auto* events : {&sdk::Max::BannerEvents(), &sdk::Max::MRecEvents()}) {
            const std::string kind = events == &sdk::Max::BannerEvents() ? "banner" : "mrec";
            events->OnAdLoadedEvent = [this, kind](const std::string&, const sdk::Max::AdInfo& info) {
                seen.push_back(kind + ":loaded:" + info.adFormat);
            };
            events->OnAdLoadFailedEvent = [this, kind](const std::string&, const sdk::Max::ErrorInfo&) {
                seen.push_back(kind + ":loadFailed");
            };
            events->OnAdRevenuePaidEvent = [this, kind](const std::string&, const sdk::Max::AdInfo&) {
                seen.push_back(kind + ":paid");
            };
            events->OnAdClickedEvent = [this, kind](const std::string&, const sdk::Max::AdInfo&) {
                seen.push_back(kind + ":clicked");
            };
        }
    }
};

TEST_F(MaxBannerTest, ACreatedBannerLoadsAndIsOnScreenOnlyWhileShown) {
    sdk::Max::CreateBanner(kUnit, sdk::Max::AdViewPosition::TopCenter);
    sdk::Max::SetBannerExtraParameter(kUnit, "adaptive_banner", "true");
    Run(0.3);
    // Loading alone pays nothing; the payment is reported once the banner is shown.
    EXPECT_EQ(seen, (std::vector<std::string>{"banner:loaded:BANNER"}));
    EXPECT_FALSE(sdk::Max::IsAdViewVisible(kUnit)) << "not shown yet";
    sdk::Max::ShowBanner(kUnit);
    Frames(1);
    EXPECT_EQ(seen.back(), "banner:paid");
    ASSERT_EQ(sdk::AdDisplay::Banners().size(), 1u);
    EXPECT_EQ(sdk::AdDisplay::Banners()[0].position, "TopCenter");
    EXPECT_EQ(sdk::Max::BannerExtraParameters(kUnit).at("adaptive_banner"), "true");

    sdk::Max::HideBanner(kUnit);
    EXPECT_TRUE(sdk::AdDisplay::Banners().empty());
    // Hiding took the banner off the screen but left it created; destroying it makes the unit id
    // unknown again.
    sdk::Max::DestroyBanner(kUnit);
    EXPECT_FALSE(sdk::Max::IsAdViewCreated(kUnit));
}

TEST_F(MaxBannerTest, ABannerShownBeforeItLoadsAppearsWhenItLoads) {
    sdk::Max::CreateMRec(kUnit, sdk::Max::AdViewPosition::BottomLeft);
    // The request to show is remembered while the load is pending, so no second call is needed
    // when the ad arrives.
    sdk::Max::ShowMRec(kUnit);
    EXPECT_TRUE(sdk::AdDisplay::Banners().empty());
    Run(0.3);
    EXPECT_EQ(seen, (std::vector<std::string>{"mrec:loaded:MREC", "mrec:paid"}));
    ASSERT_EQ(sdk::AdDisplay::Banners().size(), 1u);
    EXPECT_EQ(sdk::AdDisplay::Banners()[0].format, sdk::AdFormat::BigBanner);
    std::string error;
    // The display files an MREC under the big banner format, so a click aimed at `banner` finds
    // nothing and fails while `bigBanner` hits it.
    EXPECT_EQ(sdk::ScriptBindings::RunLine("ads click banner", error), sdk::ScriptBindings::Result::Failed);
    EXPECT_EQ(sdk::ScriptBindings::RunLine("ads click bigBanner", error), sdk::ScriptBindings::Result::Done);
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"mrec:loaded:MREC", "mrec:paid", "mrec:clicked", "unfocus"}));
    Run(1.0);
    EXPECT_EQ(seen.back(), "focus") << "back in the app after the click-through";
}

TEST_F(MaxBannerTest, OfflineBannersFailToLoadAndADestroyedBannerAnswersNothing) {
    SetOnline(false);
    sdk::Max::CreateBanner(kUnit, sdk::Max::AdViewPosition::TopCenter);
    Run(0.3);
    EXPECT_EQ(seen, (std::vector<std::string>{"banner:loadFailed"}));

    seen.clear();
    SetOnline(true);
    sdk::Max::CreateBanner(kUnit, sdk::Max::AdViewPosition::TopCenter);
    // Destroyed before any time runs, so the load that would now succeed online must not answer.
    sdk::Max::DestroyBanner(kUnit);
    Run(0.3);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
