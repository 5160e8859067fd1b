#pragma once
#include <functional>
#include <optional>
#include <string>

namespace sdk {

// Stand-in of the outside services' core start-up: initialise with an environment name; answers
// after Steering::answerDuration (an error offline).
class ServicesCore {
  public:
    struct Options {
        std::string environment = "production";
    };
    static void Initialize(const Options& options,
                           std::function<void(const std::optional<std::string>& error)> done);
    static bool IsInitialized();
    static std::string Environment();
};

}  // namespace sdk
