/*
 * Records analytics events in memory and, if an output file is set, also as one JSON line each.
 * LogEvent first asks FirebaseApp for the last dependency answer, then warns about bad names,
 * stamps the event with the Scheduler's time, hands it to Append for the file and stores it in
 * State. The query methods read only the list in memory, so trimming or clearing that list does
 * not touch the file.
 */
#include "sdk/FirebaseAnalytics.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/UserDirs.h"
#include "sdk/FirebaseApp.h"
#include "sdk/Scheduler.h"
#include "sdk/StandIns.h"

namespace sdk {
namespace {
// Capped like the log, so a long window session cannot grow without bound.
constexpr size_t kMaxEvents = 100000;

struct State {
    std::vector<AnalyticsEvent> events;
    std::string outputFile;
    bool outputFailed = false;
};
State& S() {
    static State state;
    return state;
}
// Only the second callback is given, and it clears the events alone; the output file and its
// failure flag stay as they are.
const StandInReset reset("sdk::FirebaseAnalytics", nullptr, [] { S().events.clear(); });

// Parameters become an array of [name, value] pairs rather than an object, which would lose their
// order and any repeated name. The visit keeps each value's own type, so an integer is written as
// a number and not as text.
nlohmann::json ToJson(const AnalyticsEvent& event) {
    nlohmann::json params = nlohmann::json::array();
    for (const auto& p : event.parameters)
        std::visit([&](const auto& v) { params.push_back(nlohmann::json::array({p.name, v})); }, p.value);
    return nlohmann::json{{"time", event.time}, {"name", event.name}, {"params", params}};
}

void Append(const AnalyticsEvent& event) {
    auto& s = S();
    // After one failure the flag blocks further attempts, so a bad path gives a single warning
    // instead of one per event.
    if (s.outputFile.empty() || s.outputFailed) return;
    std::error_code ec;
    const auto parent = std::filesystem::path(s.outputFile).parent_path();
    // A bare file name has no parent, so there is nothing to create. The error code is ignored
    // because a missing folder makes the open below fail, and that is reported.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(s.outputFile, std::ios::app);
    if (out) out << ToJson(event).dump() << '\n';
    if (!out) {
        s.outputFailed = true;
        engine::Log::Warning("Analytics: cannot write " + s.outputFile + "; events are kept in memory only");
    }
}
}  // namespace

bool FirebaseAnalytics::IsValidName(const std::string& name) {
    // The cast matters because isalpha is undefined for negative char values, which bytes above
    // 127 can be. By these rules "level_1" passes, while "1level" and "my-event" do not.
    if (name.empty() || name.size() > 40 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

void FirebaseAnalytics::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    auto status = FirebaseApp::LastStatus();
    // Before the first check has answered there is no status, and events are accepted.
    if (status && *status != DependencyStatus::Available) {
        engine::Log::Warning("Analytics: \"" + name + "\" dropped, Firebase is not available");
        return;
    }
    if (!IsValidName(name)) engine::Log::Warning("Analytics: \"" + name + "\" is not a valid event name");
    for (const auto& p : parameters)
        if (!IsValidName(p.name))
            engine::Log::Warning("Analytics: \"" + name + "\" has an invalid parameter name \"" + p.name +
                                 "\"");
    AnalyticsEvent event{name, parameters, Scheduler::Now()};
    Append(event);
    auto& events = S().events;
    // Drops the older half in one go, so the costly shift of the vector is rare: at 100000 events,
    // 50000 are erased and the new one makes 50001. Count and EventNames no longer see the erased
    // ones.
    if (events.size() >= kMaxEvents) events.erase(events.begin(), events.begin() + kMaxEvents / 2);
    events.push_back(std::move(event));
}

const std::vector<AnalyticsEvent>& FirebaseAnalytics::Events() {
    return S().events;
}

std::vector<std::string> FirebaseAnalytics::EventNames() {
    std::vector<std::string> names;
    for (const auto& e : S().events) names.push_back(e.name);
    return names;
}

int FirebaseAnalytics::Count(const std::string& name) {
    int count = 0;
    for (const auto& e : S().events) count += e.name == name;
    return count;
}

void FirebaseAnalytics::ClearEvents() {
    S().events.clear();
}
void FirebaseAnalytics::RestoreEvents(std::vector<AnalyticsEvent> events) {
    S().events = std::move(events);
}

void FirebaseAnalytics::SetOutputFile(const std::string& path) {
    S().outputFile = path;
    // Setting a path, even the same one again, allows writing to be retried after a failure.
    S().outputFailed = false;
}

std::string FirebaseAnalytics::OutputFile() {
    return S().outputFile;
}

std::string FirebaseAnalytics::DefaultOutputFile() {
    // Without a state folder events stay in memory: never a file in whatever folder the game ran in.
    const std::string state = engine::UserDirs::State();
    return state.empty() ? std::string() : state + "/analytics.jsonl";
}

}  // namespace sdk
