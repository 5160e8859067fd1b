/*
 * Turns ad formats and networks into fixed names and separates full-screen formats from banners.
 */
#include "sdk/AdKinds.h"

namespace sdk {

std::string AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewardedInterstitial";
        case AdFormat::AppOpen:
            return "appOpen";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::BigBanner:
            return "bigBanner";
    }
    // Reached only by a value outside the enum.
    return "unknown";
}

std::string AdNetworkName(AdNetwork network) {
    return network == AdNetwork::AdMob ? "AdMob" : "MAX";
}

// Works by exclusion: a format added to the enum counts as full-screen until it is listed here.
bool IsFullScreen(AdFormat format) {
    return format != AdFormat::Banner && format != AdFormat::BigBanner;
}

}  // namespace sdk
