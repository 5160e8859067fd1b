/*
 * Holds remote settings as texts in three maps and moves them one way: a fetch fills the fetched
 * map, activation copies that map over the active one, and reads look in the active map before the
 * defaults. The asynchronous calls change this shared state inside tasks posted to the Scheduler,
 * so the effect is there when the callback runs, not when the call returns. Fetched values stay
 * invisible to reads until ActivateAsync has run. Typed reads parse the stored text anew on each
 * call.
 */
#include "sdk/FirebaseRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <set>

#include "engine/Clock.h"
#include "sdk/Scheduler.h"
#include "sdk/StandIns.h"
#include "sdk/Steering.h"

namespace sdk {
namespace {
using Texts = std::map<std::string, std::string>;

struct State {
    Texts defaults;
    Texts fetched;
    Texts active;
    // Counts successful fetches and does not compare contents, so fetching identical values again
    // still makes the next activation report true.
    uint64_t fetchedVersion = 0;
    uint64_t activeVersion = 0;
    FirebaseRemoteConfig::FetchInfo info;
};
State& S() {
    static State state;
    return state;
}
const StandInReset reset(
    "sdk::FirebaseRemoteConfig", [] { S() = State{}; }, nullptr);

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for the negative values that
    // bytes above 127 can have as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string JsonToText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
    if (value.is_number_float()) return FirebaseRemoteConfig::ToText(value.get<double>());
    // Null, arrays and objects are kept as their JSON text, for example [1,2].
    return value.dump();
}

Texts ServedTexts() {
    const nlohmann::json served = Steering::Current().ServedRemoteValues();
    Texts texts;
    for (auto it = served.begin(); it != served.end(); ++it) texts[it.key()] = JsonToText(it.value());
    return texts;
}
}  // namespace

std::optional<bool> FirebaseRemoteConfig::Value::AsBool() const {
    if (source == Source::Static) return false;
    static const std::set<std::string> yes{"1", "true", "t", "yes", "y", "on"};
    static const std::set<std::string> no{"0", "false", "f", "no", "n", "off"};
    const std::string lowered = Lower(text);
    if (yes.count(lowered)) return true;
    if (no.count(lowered)) return false;
    return std::nullopt;
}

std::optional<int64_t> FirebaseRemoteConfig::Value::AsLong() const {
    if (source == Source::Static) return int64_t{0};
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Parsing stops at the first character that does not fit, so "12px" yields 12 with ptr at the
    // p and is rejected here. A leading space, a plus sign or a number beyond 64 bits sets ec
    // instead.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> FirebaseRemoteConfig::Value::AsDouble() const {
    if (source == Source::Static) return 0.0;
    // strtod would skip leading white space by itself, so it is refused beforehand; the end check
    // below refuses trailing text such as "1.5x".
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::string FirebaseRemoteConfig::ToText(const DefaultValue& value) {
    if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&value)) {
        char buffer[64];
        // Writes the shortest text that reads back as the same double, so 0.1 becomes "0.1" and
        // 2.0 becomes "2".
        auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, *d);
        return ec == std::errc() ? std::string(buffer, ptr) : std::to_string(*d);
    }
    return std::get<std::string>(value);
}

void FirebaseRemoteConfig::SetDefaultsAsync(const Defaults& defaults,
                                            std::function<void(const TaskResult&)> done) {
    Texts texts;
    for (const auto& [key, value] : defaults) texts[key] = ToText(value);
    Scheduler::Post(0, [texts = std::move(texts), done = std::move(done)] {
        S().defaults = texts;
        if (done) done(TaskResult{});
    });
}

void FirebaseRemoteConfig::FetchAsync(double cacheExpirationSeconds,
                                      std::function<void(const TaskResult&)> done) {
    const Steering& steering = Steering::Current();
    const auto& last = S().info.lastSuccessTime;
    // With a success at 100 and the clock at 130, an expiration of 60 is answered from the cache
    // (30 < 60), while 20 leads to a new fetch.
    if (last && engine::Clock::UtcNow() - *last < cacheExpirationSeconds) {
        Scheduler::Post(0, [done = std::move(done)] {
            S().info.status = FetchInfo::LastStatus::Success;
            if (done) done(TaskResult{});
        });
        return;
    }
    // Connectivity is judged when the call is made, not when the delay ends. A failure changes
    // only the status, so earlier fetched values and their success time remain.
    if (!steering.Online()) {
        Scheduler::Post(steering.fetchDuration, [done = std::move(done)] {
            S().info.status = FetchInfo::LastStatus::Failure;
            if (done)
                done(TaskResult{TaskResult::Status::Faulted, "The fetch failed: no network connection"});
        });
        return;
    }
    Texts served = ServedTexts();
    Scheduler::Post(steering.fetchDuration, [served = std::move(served), done = std::move(done)] {
        auto& s = S();
        s.fetched = served;
        s.fetchedVersion++;
        s.info.status = FetchInfo::LastStatus::Success;
        // The age counts from arrival, so a second call made while the first fetch is still
        // pending does not benefit from it and fetches too.
        s.info.lastSuccessTime = engine::Clock::UtcNow();
        if (done) done(TaskResult{});
    });
}

void FirebaseRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    Scheduler::Post(0, [done = std::move(done)] {
        auto& s = S();
        // After two fetches the versions are 2 and 0, so one activation returns true and the next
        // false. Before the first fetch both are 0 and nothing is activated.
        const bool activated = s.fetchedVersion != s.activeVersion;
        if (activated) {
            // The whole map is replaced, so a key the server no longer serves falls back to its
            // default.
            s.active = s.fetched;
            s.activeVersion = s.fetchedVersion;
        }
        if (done) done(activated);
    });
}

FirebaseRemoteConfig::Value FirebaseRemoteConfig::GetValue(const std::string& key) {
    const auto& s = S();
    if (auto it = s.active.find(key); it != s.active.end()) return Value{Source::Remote, it->second};
    if (auto it = s.defaults.find(key); it != s.defaults.end()) return Value{Source::Default, it->second};
    return Value{};
}

std::vector<std::string> FirebaseRemoteConfig::Keys() {
    std::set<std::string> keys;
    for (const auto& [key, text] : S().defaults) keys.insert(key);
    for (const auto& [key, text] : S().active) keys.insert(key);
    return {keys.begin(), keys.end()};
}

FirebaseRemoteConfig::FetchInfo FirebaseRemoteConfig::Info() {
    return S().info;
}

}  // namespace sdk
