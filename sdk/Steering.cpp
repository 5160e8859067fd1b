#include "sdk/Steering.h"

#include <fstream>

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "sdk/AppSettings.h"
#include "sdk/StandIns.h"

namespace sdk {
namespace {
// Registered as outside state only, so ResetRuntime leaves the steering alone.
const StandInReset reset("sdk::Steering", nullptr, [] { Steering::Reset(); });

nlohmann::json ReadRemoteFile(const std::string& path) {
    std::string text, error;
    if (!engine::Content::ReadText(path, text, error)) {
        engine::Log::Warning("Remote values: cannot open " + path + "; serving none from the file");
        return nlohmann::json::object();
    }
    nlohmann::json parsed;
    if (!engine::Content::ParseJson(text, path, parsed, error) || !parsed.is_object()) {
        engine::Log::Error("Remote values: " + path + " is not a JSON object of keys" +
                           (error.empty() ? "" : " (" + error + ")") + "; serving none from it");
        return nlohmann::json::object();
    }
    nlohmann::json served = nlohmann::json::object();
    for (auto& [key, value] : parsed.items()) {
        // The JSON library counts null as primitive, so it is excluded separately. One bad key is
        // logged and skipped without losing the others.
        if (value.is_primitive() && !value.is_null())
            served[key] = value;
        else
            engine::Log::Error("Remote values: " + path + ": /" + key +
                               " must be a boolean, number or string; key skipped");
    }
    return served;
}
}  // namespace

Steering& Steering::Current() {
    static Steering steering;
    return steering;
}

void Steering::Reset() {
    // Assigns in place, so references obtained from Current() stay valid.
    Current() = Steering{};
}

bool Steering::FillFor(AdFormat format) const {
    auto it = fillByFormat.find(format);
    // A per-format entry wins even when it is false.
    return it != fillByFormat.end() ? it->second : fill;
}

bool Steering::Online() const {
    return online && engine::Platform::Get().IsNetworkReachable();
}

std::string Steering::RemoteFilePath() const {
    return remoteFile.empty() ? AppSettings::ContentDir() + "/remote.json" : remoteFile;
}

nlohmann::json Steering::ServedRemoteValues() const {
    nlohmann::json served = ReadRemoteFile(RemoteFilePath());
    // Script values go in last and so override the file's value for the same key.
    for (const auto& [key, value] : remoteValues) served[key] = value;
    return served;
}

}  // namespace sdk
