/*
 * Answers a simulated dependency check and remembers the result. CheckAndFixDependenciesAsync
 * takes the steered status at the call and posts it; when it arrives it is stored in Last, where
 * LastStatus reads it. One table serves the conversions between status and name in both
 * directions.
 */
#include "sdk/FirebaseApp.h"

#include <array>
#include <utility>

#include "sdk/Scheduler.h"
#include "sdk/StandIns.h"
#include "sdk/Steering.h"

namespace sdk {
namespace {
std::optional<DependencyStatus>& Last() {
    static std::optional<DependencyStatus> last;
    return last;
}
const StandInReset reset(
    "sdk::FirebaseApp", [] { Last().reset(); }, nullptr);

const std::array<std::pair<DependencyStatus, const char*>, 8> kNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};
}  // namespace

void FirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    const Steering& steering = Steering::Current();
    const DependencyStatus answer = steering.dependencies;
    Scheduler::Post(steering.answerDuration, [answer, done = std::move(done)] {
        // Stored before done runs, so a callback that calls LastStatus, or logs an analytics event
        // that depends on it, sees this answer and not the previous one.
        Last() = answer;
        if (done) done(answer);
    });
}

std::optional<DependencyStatus> FirebaseApp::LastStatus() {
    return Last();
}

std::string FirebaseApp::StatusName(DependencyStatus status) {
    for (const auto& [value, name] : kNames)
        if (value == status) return name;
    return "UnavailableOther";
}

// Needs an exact match. An unknown name gives no value, whereas StatusName falls back to
// "UnavailableOther" for a status outside the table.
std::optional<DependencyStatus> FirebaseApp::StatusFromName(const std::string& name) {
    for (const auto& [value, text] : kNames)
        if (name == text) return value;
    return std::nullopt;
}

}  // namespace sdk
