#pragma once
#include <functional>
#include <memory>

#include "sdk/AdKinds.h"
#include "sdk/AdMob.h"

namespace sdk {

// One loaded AdMob full-screen ad (interstitial, rewarded, rewarded interstitial or app-open), as
// handed over by AdMob's loads. It can be shown once: a second Show, a Show while another ad is on
// screen, or a steered show error answers OnAdFullScreenContentFailed. A shown ad raises, in later
// frames: opened, impression recorded, paid; on close, the reward handler given to Show (rewarded
// formats, when earned) and then closed. Taps on the ad raise clicked.
//
// One handler per event: assigning replaces, an empty function detaches. A destroyed ad raises
// nothing more.
class AdMobFullScreenAd : public std::enable_shared_from_this<AdMobFullScreenAd> {
  public:
    explicit AdMobFullScreenAd(AdFormat format);

    AdFormat Format() const { return format_; }
    bool CanShowAd() const { return !shown_ && !destroyed_; }
    void Show(std::function<void(const AdMob::Reward&)> onReward = nullptr);
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    AdMob::ResponseInfo GetResponseInfo() const { return responseInfo_; }

    std::function<void(const AdMob::AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdMob::AdError&)> OnAdFullScreenContentFailed;

  private:
    void FailLater(int code, const std::string& message);
    bool Rewarded() const;

    AdFormat format_;
    bool shown_ = false;
    bool destroyed_ = false;
    AdMob::ResponseInfo responseInfo_;
};

}  // namespace sdk
