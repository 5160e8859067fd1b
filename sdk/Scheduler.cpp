#include "sdk/Scheduler.h"

#include <cstdint>
#include <exception>
#include <map>
#include <utility>

#include "engine/Log.h"
#include "sdk/StandIns.h"

namespace sdk {
namespace {
constexpr double kSlack = 1e-6;

struct State {
    std::map<std::pair<double, uint64_t>, Scheduler::Callback> queue;
    uint64_t nextSeq = 0;
    double lastTick = 0.0;
    bool insideTick = false;
};
State& S() {
    static State state;
    return state;
}
std::function<double()>& TimeSource() {
    static std::function<double()> source;
    return source;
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

const StandInReset reset("sdk::Scheduler", [] { Scheduler::Reset(); }, nullptr);
}  // namespace

void Scheduler::Post(double delaySeconds, Callback callback) {
    if (!callback) return;
    if (delaySeconds < 0) delaySeconds = 0;
    auto& s = S();
    s.queue.emplace(std::make_pair(Now() + delaySeconds, s.nextSeq++), std::move(callback));
}

void Scheduler::Tick(double unscaledNow) {
    auto& s = S();
    if (s.insideTick) return;
    s.lastTick = unscaledNow;
    s.insideTick = true;
    const uint64_t firstNew = s.nextSeq;
    for (;;) {
        auto it = s.queue.begin();
        while (it != s.queue.end() && it->first.first <= unscaledNow + kSlack && it->first.second >= firstNew)
            ++it;
        if (it == s.queue.end() || it->first.first > unscaledNow + kSlack) break;
        Callback callback = std::move(it->second);
        s.queue.erase(it);
        RunGuarded(callback);
    }
    s.insideTick = false;
}

double Scheduler::Now() {
    if (TimeSource()) return TimeSource()();
    return S().lastTick;
}

void Scheduler::SetTimeSource(std::function<double()> now) { TimeSource() = std::move(now); }

bool Scheduler::InsideTick() { return S().insideTick; }
size_t Scheduler::Pending() { return S().queue.size(); }

void Scheduler::Reset() {
    auto& s = S();
    s.queue.clear();
    s.lastTick = 0.0;
    s.insideTick = false;
}

}  // namespace sdk
