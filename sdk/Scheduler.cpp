/*
 * Holds posted callbacks in a map sorted by due time and then by sequence number, so the front
 * entry is the next one due. Post fills the map and Tick empties it from the front, both reading
 * the time through Now. Static initialisers hook Tick into the engine, register Reset and install
 * the script bindings.
 */
#include "sdk/Scheduler.h"

#include <cstdint>
#include <exception>
#include <map>
#include <utility>

#include "engine/FrameHooks.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "sdk/ScriptBindings.h"
#include "sdk/StandIns.h"

namespace sdk {
namespace {
constexpr double kSlack = 1e-6;

struct State {
    std::map<std::pair<double, uint64_t>, Scheduler::Callback> queue;
    uint64_t nextSeq = 0;
    bool insideTick = false;
};
State& S() {
    static State state;
    return state;
}

void RunGuarded(const Scheduler::Callback& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Stand-in event handler failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("Stand-in event handler failed with an unknown error");
    }
}

const StandInReset reset(
    "sdk::Scheduler", [] { Scheduler::Reset(); }, nullptr);
const int timerHook = engine::FrameHooks::AddTimerHook([] { Scheduler::Tick(); });
// Every stand-in posts through here, so the runner's commands and paths come along with them.
const bool scriptBindings = (ScriptBindings::Install(), true);
}  // namespace

void Scheduler::Post(double delaySeconds, Callback callback) {
    if (!callback) return;
    if (delaySeconds < 0) delaySeconds = 0;
    auto& s = S();
    s.queue.emplace(std::make_pair(Now() + delaySeconds, s.nextSeq++), std::move(callback));
}

void Scheduler::Tick() {
    auto& s = S();
    if (s.insideTick) return;
    const double unscaledNow = Now();
    s.insideTick = true;
    const uint64_t firstNew = s.nextSeq;
    // The search restarts at the front each round because a callback may post or clear entries.
    // With firstNew at 5, a zero-delay callback posted as number 5 is stepped over and stays
    // queued.
    for (;;) {
        auto it = s.queue.begin();
        while (it != s.queue.end() && it->first.first <= unscaledNow + kSlack && it->first.second >= firstNew)
            ++it;
        if (it == s.queue.end() || it->first.first > unscaledNow + kSlack) break;
        // Moved out and erased before it runs, so a callback that calls Reset does not destroy
        // itself.
        Callback callback = std::move(it->second);
        s.queue.erase(it);
        RunGuarded(callback);
    }
    s.insideTick = false;
}

double Scheduler::Now() {
    return engine::Time::unscaledTime;
}

bool Scheduler::InsideTick() {
    return S().insideTick;
}
size_t Scheduler::Pending() {
    return S().queue.size();
}

// nextSeq keeps counting, so the firstNew limit of a Tick still running stays valid.
void Scheduler::Reset() {
    auto& s = S();
    s.queue.clear();
    s.insideTick = false;
}

}  // namespace sdk
