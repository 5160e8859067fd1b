#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/AdKinds.h"

namespace sdk {

// What the ad stand-ins have on screen: at most one full-screen ad, and the visible banners. Front
// ends draw it (the window: a marked test ad with a countdown and a close button) and pass the
// player's close and taps back. Every resulting event reaches game code in a later Scheduler::Tick.
//
// A full-screen ad: opened (the app loses focus), impression, paid; then, when it closes (after
// Steering::showDuration when Steering::autoCloseAds, else when the player closes it), the reward
// if it was rewarded, Steering::reward is on and it was watched to the end; then closed (with
// Steering::rewardAfterClose the reward comes just after the close instead), and then the app
// regains focus.
class AdDisplay {
  public:
    struct FullScreenAd {
        int id = 0;
        AdNetwork network = AdNetwork::AdMob;
        AdFormat format = AdFormat::Interstitial;
        bool rewarded = false;
        double shownAt = 0;   // Scheduler::Now() when it went on screen
        double duration = 0;  // countdown length
        bool closing = false;
    };
    struct BannerAd {
        int id = 0;
        AdNetwork network = AdNetwork::AdMob;
        AdFormat format = AdFormat::Banner;
        std::string position;  // the network's position name, e.g. "Top", "TopCenter"
        int width = 0;         // in density-independent pixels; -1: the full screen width
        int height = 0;
    };

    // For front ends and tests.
    static std::optional<FullScreenAd> Current();
    static double Remaining();
    static bool WatchedToEnd();
    static void Close();  // the player closes the ad on screen
    static void Click();  // the player taps the ad on screen
    static std::vector<BannerAd> Banners();
    static bool ClickBanner(int id);  // false when no such banner is visible

    // The app's focus as the stand-ins move it. The handler (the engine's focus notification) is
    // wiring, kept across resets.
    static void SetFocusHandler(std::function<void(bool focused)> handler);
    static bool AppHasFocus();

    // For the stand-ins.
    struct Presentation {
        std::function<void()> opened, impression, paid, clicked, reward, closed;
    };
    static bool IsShowing();
    static int Present(AdNetwork network, AdFormat format, bool rewarded, Presentation presentation);
    static int AddBanner(const BannerAd& banner, std::function<void()> onClick);
    static void RemoveBanner(int id);
    // The player follows an ad and is away from the app for Steering::clickAwayDuration: focus is
    // lost now and regained just after `onReturn`.
    static void LeaveApp(std::function<void()> onReturn);
};

}  // namespace sdk
