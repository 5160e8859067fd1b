// Full-screen ads of both networks, driven through one harness so every case runs on each.
#include <memory>

#include "StandInFixture.h"
#include "sdk/AdMob.h"
#include "sdk/AdMobFullScreenAd.h"
#include "sdk/Max.h"
#include "sdk/Scheduler.h"

using sdk::AdFormat;
using sdk::AdNetwork;

namespace {

// Loads and shows one ad of one format on one network, writing every event into `seen`.
class Harness {
  public:
    // The fixture deletes harnesses through this base type, so the destructor has to be virtual.
    virtual ~Harness() = default;
    // Starts a load and returns; the outcome shows up later in `seen`. A test has to advance
    // frames before it asks Ready or calls Show.
    virtual void Load() = 0;
    virtual bool Ready() const = 0;
    virtual void Show() = 0;
};

// AdMob hands over an ad object per load, with the events as members of that object. The handlers
// are therefore attached when a load succeeds, and a reload attaches them afresh to the new ad.
class AdMobHarness : public Harness {
  public:
    // The event list is held by reference and must outlive the harness.
    AdMobHarness(AdFormat format, std::vector<std::string>& seen) : format_(format), seen_(seen) {}
    void Load() override {
        // The callback captures this, so the harness has to stay alive until a pending load has
        // answered.
        auto done = [this](std::shared_ptr<sdk::AdMobFullScreenAd> ad,
                           const std::optional<sdk::AdMob::AdError>& e) {
            // Written before the outcome, so success and failure both show whether the answer came
            // inside a scheduler tick.
            seen_.push_back(inFrame());
            // A failed load returns early and leaves the ad from an earlier load in place.
            if (e) {
                seen_.push_back("loadFailed:" + std::to_string(e->code));
                return;
            }
            ad_ = ad;
            ad_->OnAdFullScreenContentOpened = [this] { seen_.push_back("opened"); };
            ad_->OnAdImpressionRecorded = [this] { seen_.push_back("impression"); };
            ad_->OnAdPaid = [this](const sdk::AdMob::AdValue& v) {
                // The value is already in millionths, so 0.001 of the currency appears as
                // "paid:1000". MaxHarness converts its revenue to match.
                seen_.push_back("paid:" + std::to_string(v.valueMicros));
            };
            ad_->OnAdFullScreenContentClosed = [this] { seen_.push_back("closed"); };
            ad_->OnAdFullScreenContentFailed = [this](const sdk::AdMob::AdError&) {
                seen_.push_back("showFailed");
            };
            ad_->OnAdClicked = [this] { seen_.push_back("clicked"); };
            seen_.push_back("loaded");
        };
        const std::string unit = "unit-under-test";
        // The loaders share one callback type, so one lambda serves them all; AppOpen takes the
        // default branch.
        switch (format_) {
            case AdFormat::Interstitial:
                sdk::AdMob::LoadInterstitial(unit, {}, done);
                break;
            case AdFormat::Rewarded:
                sdk::AdMob::LoadRewarded(unit, {}, done);
                break;
            case AdFormat::RewardedInterstitial:
                sdk::AdMob::LoadRewardedInterstitial(unit, {}, done);
                break;
            default:
                sdk::AdMob::LoadAppOpen(unit, {}, done);
                break;
        }
    }
    // False until a load has succeeded, and false again once the ad can't be shown any more.
    bool Ready() const override { return ad_ && ad_->CanShowAd(); }
    void Show() override {
        // Guards the dereference below; a failed assertion returns from Show without calling the
        // ad.
        ASSERT_TRUE(ad_);
        // The reward handler is passed for every format, so a reward from an ad that should give
        // none would show up in `seen`.
        ad_->Show([this](const sdk::AdMob::Reward&) { seen_.push_back("reward"); });
    }

  private:
    static std::string inFrame() { return sdk::Scheduler::InsideTick() ? "inFrame" : "outsideFrame"; }
    AdFormat format_;
    std::vector<std::string>& seen_;
    std::shared_ptr<sdk::AdMobFullScreenAd> ad_;
};

// MAX raises events on a set shared by a whole format, not on an ad object. One subscription in
// the constructor therefore covers later reloads as well.
class MaxHarness : public Harness {
  public:
    MaxHarness(AdFormat format, std::vector<std::string>& seen) : format_(format), seen_(seen) {
        // The key has to be set before the start, which fails without one. The start itself takes
        // some frames, which the fixture waits for.
        sdk::Max::SetSdkKey("key-under-test");
        sdk::Max::InitializeSdk();
        // The set outlives this harness and the handlers capture this, so a new harness for the
        // format has to overwrite them.
        auto& events = Events();
        events.OnAdLoadedEvent = [this](const std::string&, const sdk::Max::AdInfo&) {
            seen_.push_back(sdk::Scheduler::InsideTick() ? "inFrame" : "outsideFrame");
            seen_.push_back("loaded");
        };
        events.OnAdLoadFailedEvent = [this](const std::string&, const sdk::Max::ErrorInfo& e) {
            seen_.push_back(sdk::Scheduler::InsideTick() ? "inFrame" : "outsideFrame");
            // The enum is cast to its number so that the text can be compared with NoFillCode and
            // OfflineCode.
            seen_.push_back("loadFailed:" + std::to_string(static_cast<int>(e.code)));
        };
        events.OnAdDisplayedEvent = [this](const std::string&, const sdk::Max::AdInfo&) {
            seen_.push_back("opened");
        };
        events.OnAdRevenuePaidEvent = [this](const std::string&, const sdk::Max::AdInfo& info) {
            // Revenue is a fraction of the currency. Multiplying by 1e6 gives millionths, and
            // adding 0.5 rounds before the cast cuts off the fraction: 0.001 becomes 1000.5 and
            // then 1000.
            seen_.push_back("paid:" + std::to_string(static_cast<long long>(info.revenue * 1e6 + 0.5)));
        };
        events.OnAdHiddenEvent = [this](const std::string&, const sdk::Max::AdInfo&) {
            seen_.push_back("closed");
        };
        events.OnAdDisplayFailedEvent = [this](const std::string&, const sdk::Max::ErrorInfo&,
                                               const sdk::Max::AdInfo&) { seen_.push_back("showFailed"); };
        events.OnAdClickedEvent = [this](const std::string&, const sdk::Max::AdInfo&) {
            seen_.push_back("clicked");
        };
        events.OnAdReceivedRewardEvent = [this](const std::string&, const sdk::Max::Reward&,
                                                const sdk::Max::AdInfo&) { seen_.push_back("reward"); };
    }
    void Load() override {
        // Anything but Rewarded and AppOpen goes to the interstitial calls. Load, Ready, Show and
        // Events must keep the same branching, or a test would load one format and listen to
        // another.
        if (format_ == AdFormat::Rewarded)
            sdk::Max::LoadRewardedAd(kUnit);
        else if (format_ == AdFormat::AppOpen)
            sdk::Max::LoadAppOpenAd(kUnit);
        else
            sdk::Max::LoadInterstitial(kUnit);
    }
    bool Ready() const override {
        if (format_ == AdFormat::Rewarded) return sdk::Max::IsRewardedAdReady(kUnit);
        if (format_ == AdFormat::AppOpen) return sdk::Max::IsAppOpenAdReady(kUnit);
        return sdk::Max::IsInterstitialReady(kUnit);
    }
    void Show() override {
        if (format_ == AdFormat::Rewarded)
            sdk::Max::ShowRewardedAd(kUnit, "Placement");
        else if (format_ == AdFormat::AppOpen)
            sdk::Max::ShowAppOpenAd(kUnit);
        else
            sdk::Max::ShowInterstitial(kUnit, "Placement");
    }

  private:
    // Loading, readiness and showing are matched by this id, so the calls have to share it.
    static constexpr const char* kUnit = "unit-under-test";
    sdk::Max::FullScreenEvents& Events() {
        if (format_ == AdFormat::Rewarded) return sdk::Max::RewardedEvents();
        if (format_ == AdFormat::AppOpen) return sdk::Max::AppOpenEvents();
        return sdk::Max::InterstitialEvents();
    }
    AdFormat format_;
    std::vector<std::string>& seen_;
};

// One test parameter, a network paired with a format.
struct Kind {
    AdNetwork network;
    AdFormat format;
};
// Names the instances by network and format. Googletest needs these names to be unique and made of
// letters, digits and underscores.
std::string KindName(const ::testing::TestParamInfo<Kind>& info) {
    return sdk::AdNetworkName(info.param.network) + "_" + sdk::AdFormatName(info.param.format);
}
// Tells for which formats a reward event is expected.
bool Rewarded(const Kind& k) {
    return k.format == AdFormat::Rewarded || k.format == AdFormat::RewardedInterstitial;
}

// Runs each test below once per Kind. Tests speak to the Harness interface, and the few
// differences between the networks are kept in the helpers here.
class FullScreenAdTest : public StandInTest, public ::testing::WithParamInterface<Kind> {
  protected:
    void SetUp() override {
        StandInTest::SetUp();
        if (GetParam().network == AdNetwork::AdMob)
            ad = std::make_unique<AdMobHarness>(GetParam().format, seen);
        else
            ad = std::make_unique<MaxHarness>(GetParam().format, seen);
        Run(0.2);  // MAX has started
        // Drops whatever was recorded during the start, so tests begin with an empty list.
        seen.clear();
    }
    // Brings the harness to a loaded ad and clears the load events, so a test sees just what Show
    // causes. A failed assertion in here ends this helper, not the test that called it.
    void LoadAndWait() {
        ad->Load();
        Run(0.3);
        ASSERT_TRUE(ad->Ready());
        seen.clear();
    }
    // The networks number the same failure differently; the text is what the harness appends to
    // "loadFailed:".
    std::string NoFillCode() const { return GetParam().network == AdNetwork::AdMob ? "3" : "204"; }
    std::string OfflineCode() const { return GetParam().network == AdNetwork::AdMob ? "2" : "-1009"; }
    // Builds the expected order of a full showing. A rewarded AdMob ad gives unfocus, opened,
    // impression, paid:1000, reward, closed, focus. MaxHarness records no impression, so that
    // entry is left out for MAX.
    std::vector<std::string> ShownThenClosed(bool withReward) const {
        std::vector<std::string> expected{"unfocus", "opened"};
        if (GetParam().network == AdNetwork::AdMob) expected.push_back("impression");
        expected.push_back("paid:1000");
        if (withReward) expected.push_back("reward");
        expected.push_back("closed");
        expected.push_back("focus");
        return expected;
    }
    std::unique_ptr<Harness> ad;
};

TEST_P(FullScreenAdTest, LoadAnswersInALaterFrameAfterTheLoadTime) {
    ad->Load();
    EXPECT_TRUE(seen.empty()) << "no answer during the call";
    // A frame is 1/60 s, so 17 frames stop just short of the 0.3 s load time and the 18th reaches
    // it.
    Frames(17);  // 0.283 s
    EXPECT_TRUE(seen.empty());
    Frames(1);  // 0.3 s
    EXPECT_EQ(seen, (std::vector<std::string>{"inFrame", "loaded"}));
    EXPECT_TRUE(ad->Ready());
}

TEST_P(FullScreenAdTest, LoadFailures) {
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, which is why the cases go
        // through the static accessors.
        void (*steer)();
        bool nofill;
    };
    const Case cases[] = {
        {"no fill", [] { sdk::Steering::Current().fill = false; }, true},
        {"no fill for this format",
         [] {
             // The four formats are switched off together, so the same case fits whichever format
             // is being tested.
             sdk::Steering::Current().fillByFormat[AdFormat::Interstitial] = false;
             sdk::Steering::Current().fillByFormat[AdFormat::Rewarded] = false;
             sdk::Steering::Current().fillByFormat[AdFormat::RewardedInterstitial] = false;
             sdk::Steering::Current().fillByFormat[AdFormat::AppOpen] = false;
         },
         true},
        {"offline", [] { engine::ScriptablePlatform::Scripted().networkReachable = false; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case. The network flag belongs to the platform and not to the
        // steering, so it needs its own reset on the next line.
        Steer() = sdk::Steering{};
        SetOnline(true);
        c.steer();
        seen.clear();
        ad->Load();
        Run(0.3);
        EXPECT_EQ(seen, (std::vector<std::string>{
                            "inFrame", "loadFailed:" + (c.nofill ? NoFillCode() : OfflineCode())}));
        EXPECT_FALSE(ad->Ready());
    }
}

TEST_P(FullScreenAdTest, ShowPlaysThenClosesAfterTheShowDuration) {
    LoadAndWait();
    ad->Show();
    // Show reports nothing during the call; its events start with the next frame.
    EXPECT_TRUE(seen.empty());
    Frames(1);
    ASSERT_TRUE(sdk::AdDisplay::Current());
    EXPECT_EQ(sdk::AdDisplay::Current()->format, GetParam().format);
    // One frame plus 0.45 s is about 0.467 s, short of the closing time; the next 0.05 s goes past
    // it. The last event is still the payment, so a reward is not given until the end of the
    // showing.
    Run(0.45);
    EXPECT_EQ(seen.back(), "paid:1000") << "still on screen";
    Run(0.05);
    EXPECT_EQ(seen, ShownThenClosed(Rewarded(GetParam())));
    EXPECT_FALSE(sdk::AdDisplay::IsShowing());
}

TEST_P(FullScreenAdTest, RewardWithheldClosesWithoutTheReward) {
    // Formats without a reward pass through here unchanged, since they expect none in any case.
    Steer().reward = false;
    LoadAndWait();
    ad->Show();
    Run(0.6);
    EXPECT_EQ(seen, ShownThenClosed(false));
}

TEST_P(FullScreenAdTest, ALateRewardComesJustAfterTheClose) {
    Steer().rewardAfterClose = true;
    LoadAndWait();
    ad->Show();
    Run(0.5);
    auto expected = ShownThenClosed(false);
    // The last expected entry is "focus", so inserting before it gives closed, reward, focus.
    if (Rewarded(GetParam())) expected.insert(expected.end() - 1, "reward");
    EXPECT_EQ(seen, expected);
}

TEST_P(FullScreenAdTest, AnAdShownOnceIsNotShownAgainWithoutAReload) {
    LoadAndWait();
    ad->Show();
    Run(0.6);
    // Cleared so that the events of the first showing don't hide the result of the second attempt.
    seen.clear();
    EXPECT_FALSE(ad->Ready());
    ad->Show();
    Frames(1);
    // No "unfocus" here: the refused ad never took the screen.
    EXPECT_EQ(seen, (std::vector<std::string>{"showFailed"}));
    EXPECT_FALSE(sdk::AdDisplay::IsShowing());
    ad->Load();
    Run(0.3);
    EXPECT_TRUE(ad->Ready()) << "a reload makes it showable again";
}

TEST_P(FullScreenAdTest, ShowRefusedWhileAnotherAdIsOnScreenOrWhenSteeredToFail) {
    LoadAndWait();
    // Occupies the screen directly, without the harness. The "unfocus" below comes from this ad,
    // which has no handlers and so adds no other events.
    sdk::AdDisplay::Present(AdNetwork::AdMob, AdFormat::Interstitial, false, {});
    ad->Show();
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"unfocus", "showFailed"}));
    sdk::AdDisplay::Close();
    // Lets the return of focus be recorded before the list is cleared.
    Frames(1);

    seen.clear();
    // The second half starts from a fresh load, so it doesn't depend on what the refusal did to
    // the first ad.
    ad->Load();
    Run(0.3);
    seen.clear();
    // Steered after the load, so that the showing fails and not the loading.
    Steer().showError = "Steered failure";
    ad->Show();
    Run(0.6);
    EXPECT_EQ(seen, (std::vector<std::string>{"showFailed"}));
}

TEST_P(FullScreenAdTest, InTheWindowThePlayerClosesAndOnlyAWatchedAdRewards) {
    // With automatic closing off, the ad outlasts its duration until Close is called.
    Steer().autoCloseAds = false;
    Steer().showDuration = 5;
    // 2 s is less than the 5 s duration and must give no reward, even for a rewarded format; 5 s
    // reaches it and must.
    for (double watched : {2.0, 5.0}) {
        SCOPED_TRACE(watched);
        // Loaded again in each round, because a showing uses up the ad.
        ad->Load();
        Run(0.3);
        seen.clear();
        ad->Show();
        Run(watched);
        EXPECT_TRUE(sdk::AdDisplay::IsShowing()) << "stays until the player closes it";
        sdk::AdDisplay::Close();
        Frames(1);
        EXPECT_EQ(seen, ShownThenClosed(Rewarded(GetParam()) && watched >= 5.0));
    }
}

TEST_P(FullScreenAdTest, ATapOnTheAdRaisesClicked) {
    LoadAndWait();
    ad->Show();
    // The ad has to be on screen before it can be tapped, and the click is reported a frame later.
    Frames(1);
    sdk::AdDisplay::Click();
    Frames(1);
    EXPECT_EQ(seen.back(), "clicked");
}

// MAX has three entries and AdMob four, because MaxHarness has no calls for a rewarded
// interstitial and would treat it as an interstitial.
INSTANTIATE_TEST_SUITE_P(Networks, FullScreenAdTest,
                         ::testing::Values(Kind{AdNetwork::AdMob, AdFormat::Interstitial},
                                           Kind{AdNetwork::AdMob, AdFormat::Rewarded},
                                           Kind{AdNetwork::AdMob, AdFormat::RewardedInterstitial},
                                           Kind{AdNetwork::AdMob, AdFormat::AppOpen},
                                           Kind{AdNetwork::Max, AdFormat::Interstitial},
                                           Kind{AdNetwork::Max, AdFormat::Rewarded},
                                           Kind{AdNetwork::Max, AdFormat::AppOpen}),
                         KindName);

}  // namespace
