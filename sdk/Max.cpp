/*
 * Plays the part of an ad library: it loads and shows full-screen ads and on-screen views, and
 * reports each step through handlers the game has assigned. The public methods mostly forward to
 * helpers that take the format: Load and Show for full-screen units, CreateView, SetViewShown and
 * DestroyView for banners and rectangles. AdOutcome picks the result, Scheduler delays it and
 * AdDisplay puts the ad on screen. Units and views live in shared maps keyed by unit id, and
 * delayed tasks look their entry up again because it may have changed meanwhile. Initialization
 * has to finish before loads or view creation can succeed.
 */
#include "sdk/Max.h"

#include "engine/Log.h"
#include "sdk/AdDisplay.h"
#include "sdk/AdOutcome.h"
#include "sdk/Scheduler.h"
#include "sdk/StandIns.h"
#include "sdk/Steering.h"

namespace sdk {
namespace {
// A unit goes from idle to loading to ready, and back to idle when its ad is used or the load
// fails; loading and ready are never both true.
struct Unit {
    AdFormat format = AdFormat::Interstitial;
    bool loading = false;
    bool ready = false;
};
// Here shown is what the game asked for and loaded is what the ad has reached. Only when both hold
// is the view on screen, which a nonzero displayId records.
struct View {
    AdFormat format = AdFormat::Banner;
    Max::AdViewPosition position = Max::AdViewPosition::TopCenter;
    std::map<std::string, std::string> extras;
    std::optional<Max::Color> background;
    bool shown = false;
    bool loaded = false;
    bool revenueReported = false;
    int displayId = 0;
    int generation = 0;
};
struct State {
    bool initialized = false;
    std::string sdkKey;
    Max::PrivacySettings privacy;
    std::function<void(const Max::SdkConfiguration&)> onInitialized;
    Max::FullScreenEvents interstitial, rewarded, appOpen;
    Max::AdViewEvents banner, mrec;
    std::map<std::string, Unit> units;
    std::map<std::string, View> views;
    int debuggerRequests = 0;
    int nextGeneration = 0;
    int nextCreative = 0;
};
State& S() {
    static State state;
    return state;
}
const StandInReset reset(
    "sdk::Max", [] { S() = State{}; }, nullptr);

std::string FormatText(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::AppOpen:
            return "APPOPEN";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::BigBanner:
            return "MREC";
        default:
            return "INTER";
    }
}

Max::AdInfo MakeInfo(const std::string& unit, AdFormat format, const std::string& placement) {
    Max::AdInfo info;
    info.adUnitIdentifier = unit;
    info.adFormat = FormatText(format);
    info.networkName = Steering::Current().maxNetworkName;
    info.networkPlacement = "stand-in";
    info.placement = placement;
    // Each info built takes the next number, so a loaded event may carry 1 while all events of the
    // following show share 2.
    info.creativeIdentifier = "stand-in-creative-" + std::to_string(++S().nextCreative);
    info.revenue = Steering::Current().revenueUsd;
    return info;
}

Max::ErrorInfo Error(Max::ErrorCode code, const std::string& message) {
    Max::ErrorInfo error;
    error.code = code;
    error.message = message;
    return error;
}

// Also called for a filled outcome, which lands in the default case; callers then leave the
// resulting error aside.
Max::ErrorInfo LoadError(AdOutcome::Load outcome) {
    switch (outcome) {
        case AdOutcome::Load::NoFill:
            return Error(Max::ErrorCode::NoFill, "No Fill");
        case AdOutcome::Load::Offline:
            return Error(Max::ErrorCode::NoNetwork, AdOutcome::Message(outcome));
        case AdOutcome::Load::EmptyUnit:
            return Error(Max::ErrorCode::Unspecified, AdOutcome::Message(outcome));
        default:
            return Error(Max::ErrorCode::AdLoadFailed, AdOutcome::Message(outcome));
    }
}

Max::FullScreenEvents& EventsOf(AdFormat format) {
    if (format == AdFormat::Rewarded) return S().rewarded;
    if (format == AdFormat::AppOpen) return S().appOpen;
    return S().interstitial;
}
Max::AdViewEvents& ViewEventsOf(AdFormat format) {
    return format == AdFormat::BigBanner ? S().mrec : S().banner;
}

// Handlers are looked up when the event is delivered, so a detached handler hears nothing.
template <class Member, class... Args>
void Raise(AdFormat format, Member member, const Args&... args) {
    // The handler is copied before the call, so it may detach or replace itself while running
    // without destroying the function being executed.
    auto handler = EventsOf(format).*member;
    if (handler) handler(args...);
}
template <class Member, class... Args>
void RaiseView(AdFormat format, Member member, const Args&... args) {
    auto handler = ViewEventsOf(format).*member;
    if (handler) handler(args...);
}

void Load(AdFormat format, const std::string& unit) {
    auto& s = S();
    if (!s.initialized) {
        // Posted instead of raised on the spot, so a game that loads again from its failure
        // handler does not recurse through Load.
        Scheduler::Post(0, [format, unit] {
            Raise(format, &Max::FullScreenEvents::OnAdLoadFailedEvent, unit,
                  Error(Max::ErrorCode::SdkNotInitialized, "The MAX SDK is not initialized."));
        });
        return;
    }
    Unit& u = s.units[unit];
    if (u.loading || u.ready) return;  // the library ignores a load while one is pending or held
    u.format = format;
    u.loading = true;
    // The outcome is settled at request time; steering changed during the delay does not affect a
    // load already under way.
    const AdOutcome::Load outcome = AdOutcome::ForLoad(format, unit);
    const Max::ErrorInfo error = LoadError(outcome);
    Scheduler::Post(AdOutcome::LoadDelay(outcome), [format, unit, outcome, error] {
        auto it = S().units.find(unit);
        // A reset empties the map, so a task that outlives it finds no entry and ends without an
        // event.
        if (it == S().units.end()) return;
        // Cleared before the event is raised, so a failure handler can request a new load at once;
        // with the flag still set, Load would ignore it. For the same reason ready is set before
        // the loaded event, which lets that handler show the ad directly.
        it->second.loading = false;
        if (outcome != AdOutcome::Load::Filled) {
            Raise(format, &Max::FullScreenEvents::OnAdLoadFailedEvent, unit, error);
            return;
        }
        it->second.ready = true;
        Raise(format, &Max::FullScreenEvents::OnAdLoadedEvent, unit, MakeInfo(unit, format, ""));
    });
}

bool IsReady(const std::string& unit) {
    // Uses find, not the index operator, so asking about an unknown unit answers false without
    // adding an entry.
    auto it = S().units.find(unit);
    return it != S().units.end() && it->second.ready;
}

void DisplayFailedLater(AdFormat format, const std::string& unit, Max::ErrorInfo error,
                        const std::string& placement) {
    Max::AdInfo info = MakeInfo(unit, format, placement);
    Scheduler::Post(0, [format, unit, error, info] {
        Raise(format, &Max::FullScreenEvents::OnAdDisplayFailedEvent, unit, error, info);
    });
}

void Show(AdFormat format, const std::string& unit, const std::string& placement) {
    if (!IsReady(unit)) {
        DisplayFailedLater(format, unit, Error(Max::ErrorCode::FullscreenAdNotReady, "The ad is not ready."),
                           placement);
        return;
    }
    const AdOutcome::Show outcome = AdOutcome::ForShow();
    if (outcome == AdOutcome::Show::AnotherAdShowing) {
        DisplayFailedLater(format, unit,
                           Error(Max::ErrorCode::FullscreenAdAlreadyShowing, AdOutcome::Message(outcome)),
                           placement);
        return;
    }
    // From here on the ad is used up, even if the display then fails, and the game must load
    // again. The refusal for another ad showing returns earlier and leaves this one ready.
    S().units[unit].ready = false;
    if (outcome == AdOutcome::Show::Error) {
        DisplayFailedLater(format, unit, Error(Max::ErrorCode::AdDisplayFailed, AdOutcome::Message(outcome)),
                           placement);
        return;
    }
    const Max::AdInfo info = MakeInfo(unit, format, placement);
    using E = Max::FullScreenEvents;
    // Builds one callback per event from a member pointer. Unit and info are copied into it
    // because the display outlives this call, while the handler itself is still looked up in
    // Raise.
    auto raise = [format, unit, info](Max::UnitInfoHandler E::*member) {
        return [format, unit, info, member] { Raise(format, member, unit, info); };
    };
    AdDisplay::Presentation p;
    p.opened = raise(&E::OnAdDisplayedEvent);
    p.paid = raise(&E::OnAdRevenuePaidEvent);
    p.clicked = raise(&E::OnAdClickedEvent);
    p.closed = raise(&E::OnAdHiddenEvent);
    if (format == AdFormat::Rewarded)
        p.reward = [unit, info] {
            Raise(AdFormat::Rewarded, &E::OnAdReceivedRewardEvent, unit, Max::Reward{}, info);
        };
    AdDisplay::Present(AdNetwork::Max, format, format == AdFormat::Rewarded, std::move(p));
}

// Ad views (banners and medium rectangles).
void UpdateViewDisplay(const std::string& unit);

void ViewClicked(const std::string& unit, int generation) {
    auto it = S().views.find(unit);
    // A click counts only for the same creation of the view and while it is on screen; one from a
    // replaced or hidden view is dropped.
    if (it == S().views.end() || it->second.generation != generation || !it->second.displayId) return;
    // Copied out first, since the handler may destroy the view and invalidate the iterator.
    const AdFormat format = it->second.format;
    RaiseView(format, &Max::AdViewEvents::OnAdClickedEvent, unit, MakeInfo(unit, format, ""));
    AdDisplay::LeaveApp(nullptr);
}

void ReportViewRevenue(const std::string& unit) {
    auto it = S().views.find(unit);
    // Revenue needs the view on screen, so one that loads while hidden reports it only after being
    // shown.
    if (it == S().views.end() || it->second.revenueReported || !it->second.displayId) return;
    // Set before the event, so hiding and showing the view from within the handler cannot lead to
    // a second report.
    it->second.revenueReported = true;
    const AdFormat format = it->second.format;
    RaiseView(format, &Max::AdViewEvents::OnAdRevenuePaidEvent, unit, MakeInfo(unit, format, ""));
}

// Brings the screen in line with the two flags and does nothing when it already matches, so it can
// be called after either changes. Shown first and loaded later, the banner is added on load; the
// other way round, it is added on show.
void UpdateViewDisplay(const std::string& unit) {
    auto it = S().views.find(unit);
    if (it == S().views.end()) return;
    View& v = it->second;
    const bool visible = v.shown && v.loaded;
    if (visible && !v.displayId) {
        AdDisplay::BannerAd banner;
        banner.network = AdNetwork::Max;
        banner.format = v.format;
        banner.position = Max::PositionName(v.position);
        banner.width = v.format == AdFormat::BigBanner ? 300 : 320;
        banner.height = v.format == AdFormat::BigBanner ? 250 : 50;
        const int generation = v.generation;
        v.displayId = AdDisplay::AddBanner(banner, [unit, generation] { ViewClicked(unit, generation); });
    } else if (!visible && v.displayId) {
        AdDisplay::RemoveBanner(v.displayId);
        v.displayId = 0;
    }
}

void CreateView(AdFormat format, const std::string& unit, Max::AdViewPosition position) {
    auto& s = S();
    // Unlike Load, this raises no failure event; the request is only logged and the game has to
    // create the view again after start-up.
    if (!s.initialized) {
        engine::Log::Error("MAX: an ad view was created before the SDK was initialized; ignored");
        return;
    }
    // The entry is overwritten below and its displayId lost with it, so the old banner has to
    // leave the screen now.
    if (auto old = s.views.find(unit); old != s.views.end() && old->second.displayId)
        AdDisplay::RemoveBanner(old->second.displayId);
    View view;
    view.format = format;
    view.position = position;
    // The counter is shared by all views and does not restart on destruction. If a unit is created
    // as 1, destroyed and created again as 2, the load task of 1 finds 2 and stops.
    view.generation = ++s.nextGeneration;
    s.views[unit] = view;
    const AdOutcome::Load outcome = AdOutcome::ForLoad(format, unit);
    const Max::ErrorInfo error = LoadError(outcome);
    const int generation = view.generation;
    Scheduler::Post(AdOutcome::LoadDelay(outcome), [format, unit, generation, outcome, error] {
        auto it = S().views.find(unit);
        if (it == S().views.end() || it->second.generation != generation) return;
        // A failed view stays in the map with loaded false, so showing it puts nothing on screen
        // until it is created again.
        if (outcome != AdOutcome::Load::Filled) {
            RaiseView(format, &Max::AdViewEvents::OnAdLoadFailedEvent, unit, error);
            return;
        }
        it->second.loaded = true;
        UpdateViewDisplay(unit);
        RaiseView(format, &Max::AdViewEvents::OnAdLoadedEvent, unit, MakeInfo(unit, format, ""));
        // Looks the view up afresh, because the loaded handler may have hidden or destroyed it. If
        // that handler showed it instead, revenue is reported here and the task posted by
        // SetViewShown finds it already done.
        ReportViewRevenue(unit);
    });
}

void SetViewShown(const std::string& unit, bool shown) {
    auto it = S().views.find(unit);
    if (it == S().views.end()) return;
    it->second.shown = shown;
    UpdateViewDisplay(unit);
    // Covers a view that loaded before it was shown. The report is posted so that the game does
    // not receive the event inside its own show call, and the generation check drops it if the
    // view was replaced in between.
    if (shown && it->second.displayId && !it->second.revenueReported) {
        const int generation = it->second.generation;
        Scheduler::Post(0, [unit, generation] {
            auto again = S().views.find(unit);
            if (again != S().views.end() && again->second.generation == generation) ReportViewRevenue(unit);
        });
    }
}

void DestroyView(const std::string& unit) {
    auto it = S().views.find(unit);
    if (it == S().views.end()) return;
    if (it->second.displayId) AdDisplay::RemoveBanner(it->second.displayId);
    // Once the entry is gone, pending load, revenue and click callbacks find nothing and stay
    // silent.
    S().views.erase(it);
}
}  // namespace

void Max::SetSdkKey(const std::string& sdkKey) {
    S().sdkKey = sdkKey;
    // Privacy() can tell that a key was given but does not reveal the key; setting an empty one
    // turns this back to false.
    S().privacy.sdkKeySet = !sdkKey.empty();
}
void Max::SetUserId(const std::string& userId) {
    S().privacy.userId = userId;
}
void Max::SetHasUserConsent(bool consent) {
    S().privacy.hasUserConsent = consent;
}
void Max::SetIsAgeRestrictedUser(bool restricted) {
    S().privacy.isAgeRestrictedUser = restricted;
}
void Max::SetDoNotSell(bool doNotSell) {
    S().privacy.doNotSell = doNotSell;
}

void Max::InitializeSdk() {
    auto& s = S();
    // Read at the time of the call, so a key set while the answer is pending counts only for a
    // later InitializeSdk.
    const bool keySet = !s.sdkKey.empty();
    if (!keySet) engine::Log::Error("MAX: InitializeSdk without an SDK key; ads will not load");
    // Every call answers; once started, the answer comes in the next step.
    const double delay = s.initialized ? 0.0 : Steering::Current().initDuration;
    Scheduler::Post(delay, [keySet] {
        // Once true it stays true: a later call without a key still answers with success.
        S().initialized = S().initialized || keySet;
        SdkConfiguration configuration;
        configuration.isSuccessfullyInitialized = S().initialized;
        auto handler = S().onInitialized;
        if (handler) handler(configuration);
    });
}

bool Max::IsInitialized() {
    return S().initialized;
}
// Returns a reference into the shared state, so assigning to it is what subscribes; the event
// accessors of each format work the same way.
std::function<void(const Max::SdkConfiguration&)>& Max::OnSdkInitializedEvent() {
    return S().onInitialized;
}

void Max::ShowMediationDebugger() {
    S().debuggerRequests++;
    engine::Log::Debug("MAX: the mediation debugger is not available in this build");
}
int Max::MediationDebuggerRequests() {
    return S().debuggerRequests;
}
Max::PrivacySettings Max::Privacy() {
    return S().privacy;
}

void Max::LoadInterstitial(const std::string& unit) {
    Load(AdFormat::Interstitial, unit);
}
bool Max::IsInterstitialReady(const std::string& unit) {
    return IsReady(unit);
}
void Max::ShowInterstitial(const std::string& unit, const std::string& placement, const std::string&) {
    Show(AdFormat::Interstitial, unit, placement);
}
Max::FullScreenEvents& Max::InterstitialEvents() {
    return S().interstitial;
}

void Max::LoadRewardedAd(const std::string& unit) {
    Load(AdFormat::Rewarded, unit);
}
bool Max::IsRewardedAdReady(const std::string& unit) {
    return IsReady(unit);
}
void Max::ShowRewardedAd(const std::string& unit, const std::string& placement, const std::string&) {
    Show(AdFormat::Rewarded, unit, placement);
}
Max::FullScreenEvents& Max::RewardedEvents() {
    return S().rewarded;
}

void Max::LoadAppOpenAd(const std::string& unit) {
    Load(AdFormat::AppOpen, unit);
}
bool Max::IsAppOpenAdReady(const std::string& unit) {
    return IsReady(unit);
}
void Max::ShowAppOpenAd(const std::string& unit, const std::string& placement, const std::string&) {
    Show(AdFormat::AppOpen, unit, placement);
}
Max::FullScreenEvents& Max::AppOpenEvents() {
    return S().appOpen;
}

void Max::CreateBanner(const std::string& unit, AdViewPosition position) {
    CreateView(AdFormat::Banner, unit, position);
}
void Max::SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) {
    // The view must already exist: parameters set before CreateBanner are dropped, and creating
    // the banner again starts with none. The background color follows the same rule.
    if (auto it = S().views.find(unit); it != S().views.end()) it->second.extras[key] = value;
}
void Max::SetBannerBackgroundColor(const std::string& unit, Color color) {
    if (auto it = S().views.find(unit); it != S().views.end()) it->second.background = color;
}
void Max::ShowBanner(const std::string& unit) {
    SetViewShown(unit, true);
}
void Max::HideBanner(const std::string& unit) {
    SetViewShown(unit, false);
}
void Max::DestroyBanner(const std::string& unit) {
    DestroyView(unit);
}
Max::AdViewEvents& Max::BannerEvents() {
    return S().banner;
}

void Max::CreateMRec(const std::string& unit, AdViewPosition position) {
    // Rectangles share the view map with banners, keyed by unit id alone, so creating one under a
    // banner's id replaces that banner.
    CreateView(AdFormat::BigBanner, unit, position);
}
void Max::ShowMRec(const std::string& unit) {
    SetViewShown(unit, true);
}
void Max::HideMRec(const std::string& unit) {
    SetViewShown(unit, false);
}
void Max::DestroyMRec(const std::string& unit) {
    DestroyView(unit);
}
Max::AdViewEvents& Max::MRecEvents() {
    return S().mrec;
}

bool Max::IsAdViewCreated(const std::string& unit) {
    return S().views.count(unit) > 0;
}
bool Max::IsAdViewVisible(const std::string& unit) {
    auto it = S().views.find(unit);
    // Tells whether the view is really on screen, so a banner that was shown but is still loading
    // gives false.
    return it != S().views.end() && it->second.displayId != 0;
}
std::map<std::string, std::string> Max::BannerExtraParameters(const std::string& unit) {
    auto it = S().views.find(unit);
    return it == S().views.end() ? std::map<std::string, std::string>{} : it->second.extras;
}
std::optional<Max::Color> Max::BannerBackgroundColor(const std::string& unit) {
    auto it = S().views.find(unit);
    // An unknown unit and a banner without a color both give nullopt; IsAdViewCreated tells them
    // apart.
    return it == S().views.end() ? std::nullopt : it->second.background;
}

std::string Max::PositionName(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft:
            return "TopLeft";
        case AdViewPosition::TopCenter:
            return "TopCenter";
        case AdViewPosition::TopRight:
            return "TopRight";
        case AdViewPosition::Centered:
            return "Centered";
        case AdViewPosition::CenterLeft:
            return "CenterLeft";
        case AdViewPosition::CenterRight:
            return "CenterRight";
        case AdViewPosition::BottomLeft:
            return "BottomLeft";
        case AdViewPosition::BottomCenter:
            return "BottomCenter";
        case AdViewPosition::BottomRight:
            return "BottomRight";
    }
    // Reached only for a value outside the enumerators, since the switch covers each of them.
    return "TopCenter";
}

}  // namespace sdk
