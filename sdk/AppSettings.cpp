/*
 * Loads a flat JSON object of strings into a cached map and answers lookups from it. Get, Has and
 * Keys all go through Values, which calls ReadFile when nothing is cached or when the file path
 * has changed since the last load. The cache and the set of keys already reported missing share
 * one State, and a new load empties that set.
 */
#include "sdk/AppSettings.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/Content.h"
#include "engine/Log.h"
#include "sdk/StandIns.h"

namespace sdk {
namespace {
struct State {
    std::string loadedFrom;
    std::optional<std::map<std::string, std::string>> values;
    std::set<std::string> reportedMissing;
};
State& S() {
    static State state;
    return state;
}

// An unreadable or malformed file gives an empty map, which Values caches like a good one, so it
// is not tried again until Reload or a change of path.
std::map<std::string, std::string> ReadFile(const std::string& path) {
    std::map<std::string, std::string> values;
    std::string text, error;
    if (!engine::Content::ReadText(path, text, error)) {
        engine::Log::Error("App settings: cannot open " + path +
                           "; outside services run without ids and keys");
        return values;
    }
    nlohmann::json parsed;
    if (!engine::Content::ParseJson(text, path, parsed, error) || !parsed.is_object()) {
        engine::Log::Error("App settings: " + path + " is not a JSON object" +
                           (error.empty() ? "" : " (" + error + ")") +
                           "; outside services run without ids and keys");
        return values;
    }
    for (auto& [key, value] : parsed.items()) {
        // With {"ItunesID": 5} the entry is dropped here, so Has answers false and Get reports the
        // key as missing. An empty string is kept and counts as present.
        if (value.is_string())
            values[key] = value.get<std::string>();
        else
            engine::Log::Error("App settings: " + path + ": /" + key + " must be a string; ignored");
    }
    return values;
}

const std::map<std::string, std::string>& Values() {
    auto& s = S();
    const std::string path = AppSettings::FilePath();
    if (!s.values || s.loadedFrom != path) {
        s.reportedMissing.clear();
        s.values = ReadFile(path);
        s.loadedFrom = path;
    }
    return *s.values;
}

// A fresh process reports a missing key again.
const StandInReset reset(
    "sdk::AppSettings", [] { S().reportedMissing.clear(); }, nullptr);
}  // namespace

std::string AppSettings::ContentDir() {
    return engine::Content::Root();
}
std::string AppSettings::FilePath() {
    return engine::Content::PathOf("app.json");
}

std::string AppSettings::Get(const std::string& key) {
    const auto& values = Values();
    auto it = values.find(key);
    if (it != values.end()) return it->second;
    // insert().second is true only for a key not yet in the set, which limits the error to one per
    // key.
    if (S().reportedMissing.insert(key).second)
        engine::Log::Error("App settings: \"" + key + "\" is missing in " + FilePath());
    return "";
}

bool AppSettings::Has(const std::string& key) {
    return Values().count(key) > 0;
}

std::vector<std::string> AppSettings::Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : Values()) keys.push_back(key);
    return keys;
}

void AppSettings::Reload() {
    S().values.reset();
    S().reportedMissing.clear();
}

}  // namespace sdk
