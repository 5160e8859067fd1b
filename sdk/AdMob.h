#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "sdk/AdOutcome.h"

namespace sdk {

class AdMobFullScreenAd;
class AdMobBannerView;

// Stand-in of the AdMob client library: start-up, the loads of the four full-screen formats
// (interstitial, rewarded, rewarded interstitial, app-open; each answers later with an ad object or
// an error) and banner views. Ads and banners are AdMobFullScreenAd and AdMobBannerView. Outcomes
// follow sdk::Steering; events reach game code inside Scheduler::Tick. Loads work before start-up
// has finished, as with the real library. Unit ids are taken as given and never logged.
class AdMob {
  public:
    // Error codes of AdError.
    static constexpr int kErrorInternal = 0;
    static constexpr int kErrorInvalidRequest = 1;
    static constexpr int kErrorNetwork = 2;
    static constexpr int kErrorNoFill = 3;
    static constexpr int kErrorAdAlreadyUsed = 19;
    static constexpr int kErrorAdShowing = 20;

    struct AdError {
        int code = kErrorInternal;
        std::string domain = "sdk.admob";
        std::string message;
    };
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    // A paid impression's value, in micros of the currency.
    struct AdValue {
        int64_t valueMicros = 0;
        std::string currencyCode = "USD";
        Precision precision = Precision::Precise;
    };
    struct Reward {
        std::string type = "reward";
        double amount = 1;
    };
    struct ResponseInfo {
        std::string responseId;
        std::string adapterClassName = "StandInAdapter";
        std::string ToString() const;
    };
    // Extras: e.g. {"collapsible", "top"} for a collapsible banner.
    struct AdRequest {
        std::map<std::string, std::string> extras;
    };
    // Banner positions: Top 0 ... Center 6.
    enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
    struct AdSize {
        static constexpr int kFullWidth = -1;
        int width = 320;
        int height = 50;
        bool adaptive = false;
        static AdSize Banner() { return {320, 50, false}; }
        static AdSize MediumRectangle() { return {300, 250, false}; }
        // Anchored adaptive banner for the current orientation; kFullWidth spans the screen.
        static AdSize AnchoredAdaptive(int width);
        bool operator==(const AdSize&) const = default;
    };
    struct InitializationStatus {
        std::map<std::string, bool> adapterReady;
    };
    using FullScreenLoaded =
        std::function<void(std::shared_ptr<AdMobFullScreenAd> ad, const std::optional<AdError>& error)>;

    // Answers after Steering::initDuration.
    static void Initialize(std::function<void(const InitializationStatus&)> done);
    static bool IsInitialized();
    // The game asks for its events on the main thread; the stand-in always delivers them inside a
    // frame and only records the wish (tests check it was made).
    static void SetRaiseAdEventsOnMainThread(bool onMainThread);
    static bool RaisesAdEventsOnMainThread();

    static void LoadInterstitial(const std::string& unitId, const AdRequest& request, FullScreenLoaded done);
    static void LoadRewarded(const std::string& unitId, const AdRequest& request, FullScreenLoaded done);
    static void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                         FullScreenLoaded done);
    static void LoadAppOpen(const std::string& unitId, const AdRequest& request, FullScreenLoaded done);

    static std::shared_ptr<AdMobBannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                         AdPosition position);

    static std::string PositionName(AdPosition position);  // "Top", "BottomLeft"...
    // The error a failed load answers.
    static AdError LoadError(AdOutcome::Load outcome);
    // The value reported for one paid impression (Steering::revenueUsd in micros).
    static AdValue ImpressionValue();
};

}  // namespace sdk
