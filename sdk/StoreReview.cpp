/*
 * Plays the store's side of the review flow: a request and a launch both answer later through the
 * scheduler, after Steering's answerDuration. The steered error is read when the call is made, so
 * changing Steering afterwards leaves a pending answer alone. A successful request records its
 * ticket as unused, and a launch must find it there.
 */
#include "sdk/StoreReview.h"

#include <array>
#include <set>
#include <utility>

#include "sdk/Scheduler.h"
#include "sdk/StandIns.h"
#include "sdk/Steering.h"

namespace sdk {
namespace {
struct State {
    int nextTicket = 0;
    std::set<int> unused;
    int sheets = 0;
};
State& S() {
    static State state;
    return state;
}
const StandInReset reset(
    "sdk::StoreReview", [] { S() = State{}; }, nullptr);

const std::array<std::pair<StoreReview::ErrorCode, const char*>, 5> kNames{{
    {StoreReview::ErrorCode::NoError, "NoError"},
    {StoreReview::ErrorCode::PlayStoreNotFound, "PlayStoreNotFound"},
    {StoreReview::ErrorCode::ErrorRequestingFlow, "ErrorRequestingFlow"},
    {StoreReview::ErrorCode::ErrorLaunchingFlow, "ErrorLaunchingFlow"},
    {StoreReview::ErrorCode::InvalidRequest, "InvalidRequest"},
}};
}  // namespace

void StoreReview::RequestReviewFlow(std::function<void(const std::optional<Ticket>&, ErrorCode)> done) {
    const Steering& steering = Steering::Current();
    const ErrorCode error = steering.reviewRequestError;
    Scheduler::Post(steering.answerDuration, [error, done = std::move(done)] {
        std::optional<Ticket> ticket;
        if (error == ErrorCode::NoError) {
            // Counting up before use makes the first id 1, so a default Ticket, whose id is 0,
            // never matches an issued one.
            ticket = Ticket{++S().nextTicket};
            S().unused.insert(ticket->id);
        }
        if (done) done(ticket, error);
    });
}

void StoreReview::LaunchReviewFlow(const Ticket& ticket, std::function<void(ErrorCode)> done) {
    const Steering& steering = Steering::Current();
    ErrorCode error = steering.reviewLaunchError;
    // The ticket is spent at the call, not at the answer, and even when a steered error fails the
    // launch. A second launch with it gets InvalidRequest, whatever reviewLaunchError says.
    if (!S().unused.erase(ticket.id)) error = ErrorCode::InvalidRequest;
    Scheduler::Post(steering.answerDuration, [error, done = std::move(done)] {
        if (error == ErrorCode::NoError) S().sheets++;
        if (done) done(error);
    });
}

int StoreReview::SheetsShown() {
    return S().sheets;
}

std::string StoreReview::ErrorName(ErrorCode error) {
    for (const auto& [value, name] : kNames)
        if (value == error) return name;
    return "InvalidRequest";
}

std::optional<StoreReview::ErrorCode> StoreReview::ErrorFromName(const std::string& name) {
    for (const auto& [value, text] : kNames)
        if (name == text) return value;
    return std::nullopt;
}

}  // namespace sdk
