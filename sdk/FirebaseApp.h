#pragma once
#include <functional>
#include <optional>
#include <string>

namespace sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther
};

// Stand-in of Firebase's core: the check (and fix) of the platform dependencies that has to answer
// Available before the other Firebase stand-ins count as usable. The answer is
// Steering::dependencies, after Steering::answerDuration.
class FirebaseApp {
  public:
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus status)> done);
    // The last answer given; none before the first check has answered.
    static std::optional<DependencyStatus> LastStatus();
    // The status by its name, as it is written into messages ("Available", "UnavailableMissing"...).
    static std::string StatusName(DependencyStatus status);
    static std::optional<DependencyStatus> StatusFromName(const std::string& name);
};

}  // namespace sdk
