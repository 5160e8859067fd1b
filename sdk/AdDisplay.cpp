/*
 * Keeps one shared record of the full-screen ad and the banners on screen, and turns closes and
 * taps into callbacks. Present stores an ad with its callbacks and posts the opening events; Close
 * or the auto-close timer leads to CloseNow, which empties the slot before it raises reward and
 * closed. Tasks posted for a full-screen ad carry its id and do nothing once that ad is no longer
 * current. Banners sit in a map of their own, with ids from the same counter.
 */
#include "sdk/AdDisplay.h"

#include <algorithm>
#include <map>

#include "sdk/Scheduler.h"
#include "sdk/StandIns.h"
#include "sdk/Steering.h"

namespace sdk {
namespace {
// Tolerance for rounding in the time sums: an ad shown at 10 for 5 counts as watched from
// 14.999999 on.
constexpr double kSlack = 1e-6;

struct BannerEntry {
    AdDisplay::BannerAd banner;
    std::function<void()> onClick;
};
struct State {
    std::optional<AdDisplay::FullScreenAd> current;
    AdDisplay::Presentation presentation;
    std::map<int, BannerEntry> banners;
    // Incremented before use, so the first id is 1 and 0 stays free to mean "no banner", which
    // AdMobBannerView relies on.
    int nextId = 0;
    bool focused = true;
};
State& S() {
    static State state;
    return state;
}
// Held outside State, so assigning a fresh State on reset leaves the handler in place.
std::function<void(bool)>& FocusHandler() {
    static std::function<void(bool)> handler;
    return handler;
}
// Ids stay unique across resets: a banner view that outlives a reset must not take down a new one.
const StandInReset reset(
    "sdk::AdDisplay",
    [] {
        const int nextId = S().nextId;
        S() = State{};
        S().nextId = nextId;
    },
    nullptr);

// The handler hears changes only. The flag is stored first, so AppHasFocus already gives the new
// value inside the handler.
void SetFocus(bool focused) {
    if (S().focused == focused) return;
    S().focused = focused;
    if (FocusHandler()) FocusHandler()(focused);
}

void Call(const std::function<void()>& fn) {
    if (fn) fn();
}

// The player's close and the auto-close timer both end here; whichever runs second finds no
// matching id and returns.
void CloseNow(int id) {
    auto& s = S();
    if (!s.current || s.current->id != id) return;
    // Must be worked out before the ad is cleared, because WatchedToEnd is false when nothing is
    // current.
    const bool earned = s.current->rewarded && Steering::Current().reward && AdDisplay::WatchedToEnd();
    // The slot is emptied before any callback runs, so a closed or reward handler can present the
    // next ad without having it wiped here.
    AdDisplay::Presentation presentation = std::move(s.presentation);
    s.presentation = {};
    s.current.reset();
    // Read once: if a callback changed the setting between the two checks, the reward could
    // otherwise come twice or not at all.
    const bool late = Steering::Current().rewardAfterClose;
    if (earned && !late) Call(presentation.reward);
    Call(presentation.closed);
    if (earned && late) Call(presentation.reward);
    SetFocus(true);
}
}  // namespace

std::optional<AdDisplay::FullScreenAd> AdDisplay::Current() {
    return S().current;
}

double AdDisplay::Remaining() {
    const auto& current = S().current;
    if (!current) return 0;
    return std::max(0.0, current->shownAt + current->duration - Scheduler::Now());
}

bool AdDisplay::WatchedToEnd() {
    const auto& current = S().current;
    return current && Scheduler::Now() >= current->shownAt + current->duration - kSlack;
}

void AdDisplay::Close() {
    auto& current = S().current;
    // The closing flag makes repeated closes post a single task.
    if (!current || current->closing) return;
    current->closing = true;
    const int id = current->id;
    Scheduler::Post(0, [id] { CloseNow(id); });
}

void AdDisplay::Click() {
    if (!S().current) return;
    const int id = S().current->id;
    Scheduler::Post(0, [id] {
        if (S().current && S().current->id == id) Call(S().presentation.clicked);
    });
}

std::vector<AdDisplay::BannerAd> AdDisplay::Banners() {
    std::vector<BannerAd> banners;
    for (const auto& [id, entry] : S().banners) banners.push_back(entry.banner);
    return banners;
}

bool AdDisplay::ClickBanner(int id) {
    auto it = S().banners.find(id);
    if (it == S().banners.end()) return false;
    // The task owns a copy of the callback, so the banner may be removed before it runs.
    Scheduler::Post(0, [onClick = it->second.onClick] { Call(onClick); });
    return true;
}

void AdDisplay::SetFocusHandler(std::function<void(bool)> handler) {
    FocusHandler() = std::move(handler);
}
bool AdDisplay::AppHasFocus() {
    return S().focused;
}

bool AdDisplay::IsShowing() {
    return S().current.has_value();
}

// Replaces whatever ad is current without raising its closed event, so callers ask
// AdOutcome::ForShow first.
int AdDisplay::Present(AdNetwork network, AdFormat format, bool rewarded, Presentation presentation) {
    auto& s = S();
    const Steering& steering = Steering::Current();
    const int id = ++s.nextId;
    s.current = FullScreenAd{id, network, format, rewarded, Scheduler::Now(), steering.showDuration, false};
    s.presentation = std::move(presentation);
    Scheduler::Post(0, [id] {
        if (!S().current || S().current->id != id) return;
        SetFocus(false);
        // Each handler may close the ad (a front end) or reset the world; check before the next.
        for (auto member : {&Presentation::opened, &Presentation::impression, &Presentation::paid}) {
            if (!S().current || S().current->id != id) return;
            // Copied because a reset inside the handler would destroy the stored function while it
            // runs.
            auto fn = S().presentation.*member;
            Call(fn);
        }
    });
    // Uses the same length as the countdown, so an ad closed by this timer counts as watched to
    // the end.
    if (steering.autoCloseAds) Scheduler::Post(steering.showDuration, [id] { CloseNow(id); });
    return id;
}

// The id in the passed banner is ignored and replaced by the new one.
int AdDisplay::AddBanner(const BannerAd& banner, std::function<void()> onClick) {
    auto& s = S();
    const int id = ++s.nextId;
    BannerEntry entry{banner, std::move(onClick)};
    entry.banner.id = id;
    s.banners[id] = std::move(entry);
    return id;
}

// An unknown id is harmless, as when a view outlives a reset that emptied the map.
void AdDisplay::RemoveBanner(int id) {
    S().banners.erase(id);
}

void AdDisplay::LeaveApp(std::function<void()> onReturn) {
    SetFocus(false);
    Scheduler::Post(Steering::Current().clickAwayDuration, [onReturn = std::move(onReturn)] {
        Call(onReturn);
        SetFocus(true);
    });
}

}  // namespace sdk
