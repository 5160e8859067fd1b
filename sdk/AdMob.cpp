#include "sdk/AdMob.h"

#include <algorithm>
#include <cmath>

#include "sdk/AdMobBannerView.h"
#include "sdk/AdMobFullScreenAd.h"
#include "sdk/AdOutcome.h"
#include "sdk/Scheduler.h"
#include "sdk/StandIns.h"
#include "sdk/Steering.h"

namespace sdk {
namespace {
struct State {
    bool initialized = false;
    bool mainThreadEvents = false;
};
State& S() {
    static State state;
    return state;
}
const StandInReset reset(
    "sdk::AdMob", [] { S() = State{}; }, nullptr);

void LoadFullScreen(AdFormat format, const std::string& unitId, AdMob::FullScreenLoaded done) {
    // The outcome and its error are fixed when the load starts, so steering changed during the
    // wait doesn't alter this answer.
    const AdOutcome::Load outcome = AdOutcome::ForLoad(format, unitId);
    std::optional<AdMob::AdError> error;
    if (outcome != AdOutcome::Load::Filled) error = AdMob::LoadError(outcome);
    Scheduler::Post(AdOutcome::LoadDelay(outcome), [format, error, done = std::move(done)] {
        if (!done) return;
        // The callback gets either an ad or an error, not both. The ad is created only now, so
        // response numbers follow the order of delivery rather than of the requests.
        if (error)
            done(nullptr, error);
        else
            done(std::make_shared<AdMobFullScreenAd>(format), std::nullopt);
    });
}
}  // namespace

std::string AdMob::ResponseInfo::ToString() const {
    return "{\"ResponseId\": \"" + responseId + "\", \"Mediation Adapter Class Name\": \"" +
           adapterClassName + "\"}";
}

AdMob::AdSize AdMob::AdSize::AnchoredAdaptive(int width) {
    // The full-width marker is -1, which can't be scaled, so the height is fixed.
    if (width == kFullWidth) return {kFullWidth, 60, true};
    // The height is 15% of the width, kept within 50 to 90: width 320 gives 48 and becomes 50, 400
    // gives 60, and 728 gives 109 and becomes 90.
    const int height = std::clamp(static_cast<int>(std::lround(width * 0.15)), 50, 90);
    return {width, height, true};
}

void AdMob::Initialize(std::function<void(const InitializationStatus&)> done) {
    // A repeated call after start-up still answers through the scheduler, but with no delay. Calls
    // made before the first answer each wait the full duration.
    const double delay = S().initialized ? 0.0 : Steering::Current().initDuration;
    Scheduler::Post(delay, [done = std::move(done)] {
        // Set before the callback, so IsInitialized is already true inside it.
        S().initialized = true;
        if (done) done(InitializationStatus{{{"StandInAdapter", true}}});
    });
}

bool AdMob::IsInitialized() {
    return S().initialized;
}
void AdMob::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    S().mainThreadEvents = onMainThread;
}
bool AdMob::RaisesAdEventsOnMainThread() {
    return S().mainThreadEvents;
}

// The request is ignored here and in the other three full-screen loads; only the format and unit
// id count.
void AdMob::LoadInterstitial(const std::string& unitId, const AdRequest&, FullScreenLoaded done) {
    LoadFullScreen(AdFormat::Interstitial, unitId, std::move(done));
}
void AdMob::LoadRewarded(const std::string& unitId, const AdRequest&, FullScreenLoaded done) {
    LoadFullScreen(AdFormat::Rewarded, unitId, std::move(done));
}
void AdMob::LoadRewardedInterstitial(const std::string& unitId, const AdRequest&, FullScreenLoaded done) {
    LoadFullScreen(AdFormat::RewardedInterstitial, unitId, std::move(done));
}
void AdMob::LoadAppOpen(const std::string& unitId, const AdRequest&, FullScreenLoaded done) {
    LoadFullScreen(AdFormat::AppOpen, unitId, std::move(done));
}

std::shared_ptr<AdMobBannerView> AdMob::CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) {
    // The view must be owned by a shared_ptr: its posted tasks hold weak_from_this, which would be
    // empty otherwise, and its loads would never answer.
    return std::make_shared<AdMobBannerView>(unitId, size, position);
}

std::string AdMob::PositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    return "Top";
}

AdMob::AdError AdMob::LoadError(AdOutcome::Load outcome) {
    AdError error;
    error.message = AdOutcome::Message(outcome);
    switch (outcome) {
        case AdOutcome::Load::EmptyUnit:
            error.code = kErrorInvalidRequest;
            break;
        case AdOutcome::Load::Offline:
            error.code = kErrorNetwork;
            break;
        case AdOutcome::Load::NoFill:
            error.code = kErrorNoFill;
            break;
        // Takes the steered load error. Filled also lands here with an empty message, since
        // AdMobBannerView::LoadAd builds the error before it looks at the outcome.
        default:
            error.code = kErrorInternal;
            break;
    }
    return error;
}

AdMob::AdValue AdMob::ImpressionValue() {
    // Converts to millionths, so 0.0125 becomes 12500. Rounding keeps a product just below a whole
    // number from losing a micro.
    return AdValue{std::llround(Steering::Current().revenueUsd * 1e6), "USD", Precision::Precise};
}

}  // namespace sdk
