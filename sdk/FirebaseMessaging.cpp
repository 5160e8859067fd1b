/*
 * Keeps a single token handler in process-wide state and hands it the steering's token through a
 * delayed task.
 */
#include "sdk/FirebaseMessaging.h"

#include "sdk/Scheduler.h"
#include "sdk/StandIns.h"
#include "sdk/Steering.h"

namespace sdk {
namespace {
struct State {
    FirebaseMessaging::TokenHandler handler;
    int generation = 0;
};
State& S() {
    static State state;
    return state;
}
const StandInReset reset(
    "sdk::FirebaseMessaging", [] { S() = State{}; }, nullptr);
}  // namespace

void FirebaseMessaging::SetTokenReceivedHandler(TokenHandler handler) {
    auto& s = S();
    s.handler = std::move(handler);
    // Counted up even for an empty handler, so unsubscribing also makes a pending delivery stale:
    // with A set as 1 and B as 2, A's task sees 2 and does nothing.
    const int generation = ++s.generation;
    if (!s.handler) return;
    const Steering& steering = Steering::Current();
    const std::string token = steering.messagingToken;
    Scheduler::Post(steering.answerDuration, [generation, token] {
        if (S().generation == generation && S().handler) S().handler(token);
    });
}

bool FirebaseMessaging::HasTokenHandler() {
    return static_cast<bool>(S().handler);
}

}  // namespace sdk
