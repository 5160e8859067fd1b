/*
 * Runs one banner from load to tap. LoadAd posts an answer that sets loaded_, and UpdateDisplay
 * then adds or removes the AdDisplay entry to match loaded_, hidden_ and destroyed_; displayId_ is
 * non-zero while the view holds an entry. Posted tasks keep weak pointers, so they don't prolong
 * the view's life, and they check its state again when they run.
 */
#include "sdk/AdMobBannerView.h"

#include "sdk/AdDisplay.h"
#include "sdk/AdOutcome.h"
#include "sdk/Scheduler.h"

namespace sdk {

AdMobBannerView::AdMobBannerView(std::string unitId, AdMob::AdSize size, AdMob::AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {}

AdMobBannerView::~AdMobBannerView() {
    // Covers a view dropped without Destroy, which would already have set displayId_ to 0.
    if (displayId_) AdDisplay::RemoveBanner(displayId_);
}

AdFormat AdMobBannerView::Format() const {
    // Compares the adaptive flag as well as the width and height.
    return size_ == AdMob::AdSize::MediumRectangle() ? AdFormat::BigBanner : AdFormat::Banner;
}

void AdMobBannerView::LoadAd(const AdMob::AdRequest& request) {
    if (destroyed_) return;
    lastRequest_ = request;
    const AdOutcome::Load outcome = AdOutcome::ForLoad(Format(), unitId_);
    const AdMob::AdError error = AdMob::LoadError(outcome);
    // A newer LoadAd makes older answers stale: if load 2 starts before load 1 answers, load 1 is
    // dropped silently.
    const int generation = ++loadGeneration_;
    std::weak_ptr<AdMobBannerView> weak = weak_from_this();
    Scheduler::Post(AdOutcome::LoadDelay(outcome), [weak, generation, outcome, error] {
        auto self = weak.lock();
        if (!self || self->destroyed_ || self->loadGeneration_ != generation) return;
        if (outcome != AdOutcome::Load::Filled) {
            // loaded_ is left alone, so a banner from an earlier successful load stays on screen.
            if (self->OnBannerAdLoadFailed) self->OnBannerAdLoadFailed(error);
            return;
        }
        self->loaded_ = true;
        self->impressionReported_ = false;
        self->responseInfo_.responseId = "stand-in-banner-" + std::to_string(generation);
        // Done before the loaded handler, which then sees the banner as visible. That handler may
        // hide or destroy the view, hence the check before the impression.
        self->UpdateDisplay();
        if (self->OnBannerAdLoaded) self->OnBannerAdLoaded();
        if (!self->destroyed_ && self->IsVisible()) self->ReportImpression();
    });
}

void AdMobBannerView::ReportImpression() {
    if (impressionReported_) return;
    // Set before the handlers, so a nested call can't report twice; only a new successful load
    // clears it.
    impressionReported_ = true;
    if (OnAdImpressionRecorded) OnAdImpressionRecorded();
    if (!destroyed_ && OnAdPaid) OnAdPaid(AdMob::ImpressionValue());
}

void AdMobBannerView::Show() {
    if (destroyed_) return;
    hidden_ = false;
    UpdateDisplay();
    // A banner that loaded while hidden gets its impression here. Two quick calls may post two
    // tasks, but the second finds the impression reported.
    if (IsVisible() && !impressionReported_) {
        std::weak_ptr<AdMobBannerView> weak = weak_from_this();
        Scheduler::Post(0, [weak] {
            if (auto self = weak.lock(); self && !self->destroyed_ && self->IsVisible())
                self->ReportImpression();
        });
    }
}

void AdMobBannerView::Hide() {
    hidden_ = true;
    UpdateDisplay();
}

// Final: nothing clears destroyed_, and later LoadAd and Show calls return at once.
void AdMobBannerView::Destroy() {
    destroyed_ = true;
    loaded_ = false;
    UpdateDisplay();
}

void AdMobBannerView::UpdateDisplay() {
    const bool visible = loaded_ && !hidden_ && !destroyed_;
    if (visible && !displayId_) {
        AdDisplay::BannerAd banner;
        banner.network = AdNetwork::AdMob;
        banner.format = Format();
        banner.position = AdMob::PositionName(position_);
        banner.width = size_.width;
        banner.height = size_.height;
        std::weak_ptr<AdMobBannerView> weak = weak_from_this();
        // A shared pointer here would let the display's map keep a dropped view alive, so its
        // destructor would not take the banner down.
        displayId_ = AdDisplay::AddBanner(banner, [weak] {
            if (auto self = weak.lock()) self->Clicked();
        });
    } else if (!visible && displayId_) {
        AdDisplay::RemoveBanner(displayId_);
        displayId_ = 0;
    }
}

void AdMobBannerView::Clicked() {
    // Taps arrive through a posted task, so the banner may have been hidden since.
    if (destroyed_ || !IsVisible()) return;
    if (OnAdClicked) OnAdClicked();
    if (!destroyed_ && OnAdFullScreenContentOpened) OnAdFullScreenContentOpened();
    std::weak_ptr<AdMobBannerView> weak = weak_from_this();
    AdDisplay::LeaveApp([weak] {
        if (auto self = weak.lock(); self && !self->destroyed_ && self->OnAdFullScreenContentClosed)
            self->OnAdFullScreenContentClosed();
    });
}

}  // namespace sdk
