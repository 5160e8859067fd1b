#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/AdKinds.h"
#include "sdk/AdMob.h"

namespace sdk {

// An AdMob banner view (standard banner, adaptive banner or medium rectangle). LoadAd answers after
// Steering::loadDuration with OnBannerAdLoaded (the banner then shows unless hidden, and its
// impression and paid events follow) or OnBannerAdLoadFailed. A tap on the visible banner raises
// clicked and opened, the app loses focus while the player is away, then closed. Make it with
// AdMob::CreateBanner (or std::make_shared); dropping or destroying it takes it off screen.
class AdMobBannerView : public std::enable_shared_from_this<AdMobBannerView> {
  public:
    AdMobBannerView(std::string unitId, AdMob::AdSize size, AdMob::AdPosition position);
    ~AdMobBannerView();
    AdMobBannerView(const AdMobBannerView&) = delete;
    AdMobBannerView& operator=(const AdMobBannerView&) = delete;

    void LoadAd(const AdMob::AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    bool IsLoaded() const { return loaded_; }
    bool IsVisible() const { return displayId_ != 0; }
    bool IsDestroyed() const { return destroyed_; }
    AdMob::AdSize GetAdSize() const { return size_; }
    AdMob::AdPosition Position() const { return position_; }
    AdFormat Format() const;  // Banner, or BigBanner for a medium rectangle
    // The request of the last LoadAd, for tests (e.g. the "collapsible" extra).
    const std::optional<AdMob::AdRequest>& LastRequest() const { return lastRequest_; }
    AdMob::ResponseInfo GetResponseInfo() const { return responseInfo_; }

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdMob::AdError&)> OnBannerAdLoadFailed;
    std::function<void(const AdMob::AdValue&)> OnAdPaid;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;

  private:
    void UpdateDisplay();
    void Clicked();
    void ReportImpression();

    std::string unitId_;
    AdMob::AdSize size_;
    AdMob::AdPosition position_;
    std::optional<AdMob::AdRequest> lastRequest_;
    AdMob::ResponseInfo responseInfo_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    bool impressionReported_ = false;
    int displayId_ = 0;
    int loadGeneration_ = 0;
};

}  // namespace sdk
