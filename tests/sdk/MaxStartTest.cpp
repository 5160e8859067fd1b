#include "StandInFixture.h"
#include "engine/Log.h"
#include "sdk/Max.h"

namespace {

class MaxStartTest : public StandInTest {};

TEST_F(MaxStartTest, StartsAfterTheInitTimeWithThePrivacyFlagsSet) {
    int ready = 0;
    sdk::Max::OnSdkInitializedEvent() = [&](const sdk::Max::SdkConfiguration& c) {
        // Adds 1 for a successful start and 0 for a failed one, so the count also reveals repeated
        // answers.
        ready += c.isSuccessfullyInitialized;
    };
    sdk::Max::SetSdkKey("key-under-test");
    sdk::Max::SetUserId("USER_ID");
    sdk::Max::SetHasUserConsent(true);
    sdk::Max::SetIsAgeRestrictedUser(false);
    sdk::Max::InitializeSdk();
    // Five frames are 0.083 s, just before the start finishes; the sixth reaches 0.1 s.
    Frames(5);
    EXPECT_EQ(ready, 0);
    Frames(1);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(sdk::Max::IsInitialized());
    sdk::Max::InitializeSdk();
    Frames(1);
    EXPECT_EQ(ready, 2) << "a later start answers again, at once";
    const auto privacy = sdk::Max::Privacy();
    EXPECT_TRUE(privacy.sdkKeySet);
    EXPECT_EQ(privacy.userId, "USER_ID");
    EXPECT_EQ(privacy.hasUserConsent, true);
    // This flag was not set, and that stays distinguishable from a flag set to false.
    EXPECT_FALSE(privacy.doNotSell.has_value());
    EXPECT_FALSE(engine::Log::Contains("key-under-test")) << "the key is never logged";
}

TEST_F(MaxStartTest, LoadsBeforeStartUpAndWithoutAKeyFail) {
    std::vector<sdk::Max::ErrorCode> failures;
    sdk::Max::InterstitialEvents().OnAdLoadFailedEvent =
        [&](const std::string&, const sdk::Max::ErrorInfo& e) { failures.push_back(e.code); };
    sdk::Max::LoadInterstitial("unit");
    Frames(1);
    sdk::Max::InitializeSdk();  // no key
    Run(0.2);
    EXPECT_FALSE(sdk::Max::IsInitialized());
    EXPECT_TRUE(engine::Log::Contains("without an SDK key"));
    sdk::Max::LoadInterstitial("unit");
    Frames(1);
    // Loading before the start and loading after a start without a key give the same error code.
    EXPECT_EQ(failures, (std::vector<sdk::Max::ErrorCode>{sdk::Max::ErrorCode::SdkNotInitialized,
                                                          sdk::Max::ErrorCode::SdkNotInitialized}));
}

TEST_F(MaxStartTest, TheMediationDebuggerIsALoggedNoOp) {
    sdk::Max::ShowMediationDebugger();
    EXPECT_EQ(sdk::Max::MediationDebuggerRequests(), 1);
    EXPECT_TRUE(engine::Log::Contains("mediation debugger"));
    // The request is counted and logged, but nothing takes the screen.
    EXPECT_FALSE(sdk::AdDisplay::IsShowing());
}

TEST_F(MaxStartTest, ALoadWhileOneIsPendingAnswersOnce) {
    sdk::Max::SetSdkKey("key");
    sdk::Max::InitializeSdk();
    Run(0.1);
    int loaded = 0;
    sdk::Max::RewardedEvents().OnAdLoadedEvent = [&](const std::string&, const sdk::Max::AdInfo&) {
        loaded++;
    };
    sdk::Max::LoadRewardedAd("unit");
    Frames(3);
    // Three frames, or 0.05 s, after the first request, so that one is still pending.
    sdk::Max::LoadRewardedAd("unit");
    // Long enough for a second answer to show up if there were one.
    Run(1.0);
    EXPECT_EQ(loaded, 1);
}

}  // namespace
