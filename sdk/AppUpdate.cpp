/*
 * Simulates an in-app update in three steps: query, download, completion. Each step reads Steering
 * when it is called and posts its outcome to the Scheduler, so later steering changes do not alter
 * an answer already on its way. The steps are linked by State::downloaded, which StartUpdate's
 * posted callback sets and CompleteUpdate requires. The counters live in the same State and are
 * cleared with it.
 */
#include "sdk/AppUpdate.h"

#include <array>
#include <utility>

#include "engine/Log.h"
#include "sdk/Scheduler.h"
#include "sdk/StandIns.h"
#include "sdk/Steering.h"

namespace sdk {
namespace {
struct State {
    bool downloaded = false;
    int restarts = 0;
    int checks = 0;
    int starts = 0;
};
State& S() {
    static State state;
    return state;
}
// Kept outside State because the reset below replaces the whole State, and the handler has to
// outlive that.
std::function<void()>& RestartHandler() {
    static std::function<void()> handler;
    return handler;
}
const StandInReset reset(
    "sdk::AppUpdate", [] { S() = State{}; }, nullptr);

const std::array<std::pair<AppUpdate::ErrorCode, const char*>, 7> kNames{{
    {AppUpdate::ErrorCode::NoError, "NoError"},
    {AppUpdate::ErrorCode::ErrorUnknown, "ErrorUnknown"},
    {AppUpdate::ErrorCode::ErrorApiNotAvailable, "ErrorApiNotAvailable"},
    {AppUpdate::ErrorCode::ErrorInvalidRequest, "ErrorInvalidRequest"},
    {AppUpdate::ErrorCode::ErrorUpdateUnavailable, "ErrorUpdateUnavailable"},
    {AppUpdate::ErrorCode::ErrorDownloadNotPresent, "ErrorDownloadNotPresent"},
    {AppUpdate::ErrorCode::ErrorPlayStoreNotFound, "ErrorPlayStoreNotFound"},
}};
}  // namespace

void AppUpdate::GetAppUpdateInfo(std::function<void(const std::optional<Info>&, ErrorCode)> done) {
    S().checks++;
    const Steering& steering = Steering::Current();
    const ErrorCode error = steering.updateInfoError;
    Info info;
    info.availability =
        steering.updateAvailable ? Availability::UpdateAvailable : Availability::UpdateNotAvailable;
    info.clientVersionStalenessDays = steering.updateStalenessDays;
    info.updatePriority = steering.updatePriority;
    // The callback owns copies of the error and the info, since it runs after this function has
    // returned. On an error the caller gets no info at all, even if an update was steered as
    // available.
    Scheduler::Post(steering.answerDuration, [error, info, done = std::move(done)] {
        if (!done) return;
        if (error != ErrorCode::NoError)
            done(std::nullopt, error);
        else
            done(info, ErrorCode::NoError);
    });
}

// Whether the download succeeds depends on the info passed in, not on what Steering offers now.
// The request is shared with the posted callback, so it stays valid even if the caller drops its
// pointer.
std::shared_ptr<const AppUpdate::Request> AppUpdate::StartUpdate(const Info& info, const Options&) {
    S().starts++;
    auto request = std::make_shared<Request>();
    const bool available = info.availability == Availability::UpdateAvailable;
    const double delay = available ? Steering::Current().updateDownloadDuration : 0.0;
    Scheduler::Post(delay, [request, available] {
        request->done = true;
        if (available)
            S().downloaded = true;
        else
            request->error = ErrorCode::ErrorUpdateUnavailable;
    });
    return request;
}

void AppUpdate::CompleteUpdate(std::function<void(ErrorCode)> onError) {
    const Steering& steering = Steering::Current();
    ErrorCode error = steering.updateCompleteError;
    // This check comes after the steered error and overrides it. It looks at the moment of the
    // call: a download that ends before the answer arrives still gives ErrorDownloadNotPresent.
    if (!S().downloaded) error = ErrorCode::ErrorDownloadNotPresent;
    Scheduler::Post(steering.answerDuration, [error, onError = std::move(onError)] {
        if (error != ErrorCode::NoError) {
            if (onError) onError(error);
            return;
        }
        // On success onError is not called; the caller learns of it through Restarts or the
        // handler. The handler is looked up now, so one set after CompleteUpdate was called is
        // still used.
        S().restarts++;
        if (RestartHandler())
            RestartHandler()();
        else
            engine::Log::Debug("App update: the store installs the update and restarts the app");
    });
}

void AppUpdate::SetRestartHandler(std::function<void()> handler) {
    RestartHandler() = std::move(handler);
}
int AppUpdate::Restarts() {
    return S().restarts;
}
int AppUpdate::UpdateChecks() {
    return S().checks;
}
int AppUpdate::UpdatesStarted() {
    return S().starts;
}
bool AppUpdate::UpdateDownloaded() {
    return S().downloaded;
}

std::string AppUpdate::ErrorName(ErrorCode error) {
    for (const auto& [value, name] : kNames)
        if (value == error) return name;
    return "ErrorUnknown";
}

// The inverse of ErrorName over the same table. The match is exact and case-sensitive, so
// "noerror" gives no value.
std::optional<AppUpdate::ErrorCode> AppUpdate::ErrorFromName(const std::string& name) {
    for (const auto& [value, text] : kNames)
        if (name == text) return value;
    return std::nullopt;
}

}  // namespace sdk
