#pragma once
#include <string>

namespace sdk {

// Ad formats and networks as the stand-ins, the on-screen display and the request log name them.
enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen, Banner, BigBanner };
enum class AdNetwork { AdMob, Max };

// "interstitial", "rewarded", "rewardedInterstitial", "appOpen", "banner", "bigBanner".
std::string AdFormatName(AdFormat format);
// "AdMob", "MAX".
std::string AdNetworkName(AdNetwork network);
bool IsFullScreen(AdFormat format);

}  // namespace sdk
