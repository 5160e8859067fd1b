#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sdk/TaskResult.h"

namespace sdk {

// Stand-in of Firebase Remote Config. Values live as texts, as on the service: registered defaults,
// values fetched from the server (sdk::Steering::ServedRemoteValues: content/remote.json, --remote
// FILE, the runner's `remote KEY = VALUE`), and the active set that reads see. A fetch reuses the
// last successful fetch while it is younger (by engine::Clock's UTC time) than the cache
// expiration; otherwise offline it faults. The cache lives in the process only, so a relaunch
// fetches again.
class FirebaseRemoteConfig {
  public:
    using DefaultValue = std::variant<bool, int64_t, double, std::string>;
    using Defaults = std::map<std::string, DefaultValue>;

    enum class Source { Static, Default, Remote };  // Static: no value at all

    // One key's value. Typed reads give the library's empty value (false, 0, 0.0, "") when the key
    // has no value at all, and nullopt when the text cannot be read as that type (a fault the caller
    // decides how to survive).
    struct Value {
        Source source = Source::Static;
        std::string text;

        bool HasValue() const { return source != Source::Static; }
        std::optional<bool> AsBool() const;      // 1/true/t/yes/y/on, 0/false/f/no/n/off, any case
        std::optional<int64_t> AsLong() const;   // the whole text as a decimal integer
        std::optional<double> AsDouble() const;  // the whole text as a number
        const std::string& AsString() const { return text; }
    };

    struct FetchInfo {
        enum class LastStatus { NoFetchYet, Success, Failure };
        LastStatus status = LastStatus::NoFetchYet;
        std::optional<double> lastSuccessTime;  // engine::Clock::UtcNow() of the last successful fetch
    };

    // Registers the defaults (replacing earlier ones); completes in the next step.
    static void SetDefaultsAsync(const Defaults& defaults, std::function<void(const TaskResult&)> done);
    // Fetches after Steering::fetchDuration, or answers from the cache in the next step.
    static void FetchAsync(double cacheExpirationSeconds, std::function<void(const TaskResult&)> done);
    // Makes the last fetched values active; `activated` is false when they already were.
    static void ActivateAsync(std::function<void(bool activated)> done);

    static Value GetValue(const std::string& key);
    // Keys that have a default or an active remote value.
    static std::vector<std::string> Keys();
    static FetchInfo Info();

    // How the server's and the defaults' typed values are written as texts.
    static std::string ToText(const DefaultValue& value);
};

}  // namespace sdk
