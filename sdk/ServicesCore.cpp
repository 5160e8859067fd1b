/*
 * Imitates a start-up that answers later: Initialize posts its result to the Scheduler, and the
 * state read by the two getters changes only when that callback runs.
 */
#include "sdk/ServicesCore.h"

#include "sdk/Scheduler.h"
#include "sdk/StandIns.h"
#include "sdk/Steering.h"

namespace sdk {
namespace {
struct State {
    bool initialized = false;
    std::string environment;
};
State& S() {
    static State state;
    return state;
}
const StandInReset reset(
    "sdk::ServicesCore", [] { S() = State{}; }, nullptr);
}  // namespace

void ServicesCore::Initialize(const Options& options,
                              std::function<void(const std::optional<std::string>&)> done) {
    const Steering& steering = Steering::Current();
    const bool online = steering.Online();
    const std::string environment = options.environment;
    // The network state is taken at the call, so a change during the wait does not alter the
    // answer. The environment is copied because options may be gone by then.
    Scheduler::Post(steering.answerDuration, [online, environment, done = std::move(done)] {
        std::optional<std::string> error;
        if (online) {
            // Set before done runs, so the caller's callback already sees IsInitialized() as true.
            S().initialized = true;
            S().environment = environment;
        } else {
            error = "Services core: no network connection";
        }
        if (done) done(error);
    });
}

bool ServicesCore::IsInitialized() {
    return S().initialized;
}
std::string ServicesCore::Environment() {
    return S().environment;
}

}  // namespace sdk
