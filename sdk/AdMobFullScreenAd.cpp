/*
 * Shows one loaded ad a single time and relays its events. Show asks AdOutcome whether the ad can
 * appear, then either posts a failure through FailLater or gives AdDisplay a set of callbacks.
 * Those look up the handler when the event happens, so one assigned after Show still counts, and
 * they stay quiet once destroyed_ is set.
 */
#include "sdk/AdMobFullScreenAd.h"

#include "sdk/AdDisplay.h"
#include "sdk/AdOutcome.h"
#include "sdk/Scheduler.h"

namespace sdk {
namespace {
// One counter serves all formats and is not reset, so response ids don't repeat within a run.
int NextResponseNumber() {
    static int next = 0;
    return ++next;
}
}  // namespace

AdMobFullScreenAd::AdMobFullScreenAd(AdFormat format) : format_(format) {
    responseInfo_.responseId =
        "stand-in-" + AdFormatName(format) + "-" + std::to_string(NextResponseNumber());
}

bool AdMobFullScreenAd::Rewarded() const {
    return format_ == AdFormat::Rewarded || format_ == AdFormat::RewardedInterstitial;
}

void AdMobFullScreenAd::FailLater(int code, const std::string& message) {
    // Keeps the ad alive until the failure is delivered, even if the caller drops it.
    auto self = shared_from_this();
    Scheduler::Post(0, [self, code, message] {
        if (!self->destroyed_ && self->OnAdFullScreenContentFailed)
            self->OnAdFullScreenContentFailed(AdMob::AdError{code, "sdk.admob", message});
    });
}

void AdMobFullScreenAd::Show(std::function<void(const AdMob::Reward&)> onReward) {
    if (destroyed_) return;
    // Checked before the display, so showing an ad again while it is itself on screen reports
    // "already used".
    if (shown_) {
        FailLater(AdMob::kErrorAdAlreadyUsed, "The ad has already been shown.");
        return;
    }
    const AdOutcome::Show outcome = AdOutcome::ForShow();
    // shown_ is still false on this path, so the ad can be shown later.
    if (outcome == AdOutcome::Show::AnotherAdShowing) {
        FailLater(AdMob::kErrorAdShowing, AdOutcome::Message(outcome));
        return;
    }
    // Set before the error check: a steered show error uses the ad up.
    shown_ = true;
    if (outcome == AdOutcome::Show::Error) {
        FailLater(AdMob::kErrorInternal, AdOutcome::Message(outcome));
        return;
    }
    // The presentation holds the ad alive while it is on screen, as the library does.
    auto self = shared_from_this();
    auto raise = [self](std::function<void()> AdMobFullScreenAd::*handler) {
        return [self, handler] {
            if (!self->destroyed_ && (*self).*handler) ((*self).*handler)();
        };
    };
    AdDisplay::Presentation p;
    p.opened = raise(&AdMobFullScreenAd::OnAdFullScreenContentOpened);
    p.impression = raise(&AdMobFullScreenAd::OnAdImpressionRecorded);
    p.clicked = raise(&AdMobFullScreenAd::OnAdClicked);
    p.closed = raise(&AdMobFullScreenAd::OnAdFullScreenContentClosed);
    p.paid = [self] {
        if (!self->destroyed_ && self->OnAdPaid) self->OnAdPaid(AdMob::ImpressionValue());
    };
    if (Rewarded())
        p.reward = [self, onReward = std::move(onReward)] {
            if (!self->destroyed_ && onReward) onReward(AdMob::Reward{});
        };
    AdDisplay::Present(AdNetwork::AdMob, format_, Rewarded(), std::move(p));
}

void AdMobFullScreenAd::Destroy() {
    // Only silences the events; an ad on screen stays there until it closes.
    destroyed_ = true;
}

}  // namespace sdk
