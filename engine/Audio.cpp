/*
 * Holds the process-wide sound state behind A(): the list of played clips, the current backend and
 * the clip lengths, which are read from content on the first query.
 */
#include "engine/Audio.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/Content.h"
#include "engine/ProcessState.h"

namespace engine {
namespace {
struct AudioState {
    std::vector<std::string> played;
    AudioBackend* backend = nullptr;
    bool clipsLoaded = false;
    std::map<std::string, double> clips;
};
AudioState& A() {
    static AudioState s;
    return s;
}
}  // namespace

const std::vector<std::string>& Audio::Played() {
    return A().played;
}
void Audio::Record(const std::string& clip) {
    // Bounds the list: at 10001 entries the oldest 5000 go, leaving 5002 once the new clip is
    // added.
    if (A().played.size() > 10000) A().played.erase(A().played.begin(), A().played.begin() + 5000);
    A().played.push_back(clip);
}
void Audio::SetBackend(AudioBackend* backend) {
    A().backend = backend;
}
AudioBackend* Audio::backend() {
    return A().backend;
}

double Audio::ClipDuration(const std::string& clip) {
    AudioState& s = A();
    if (!s.clipsLoaded) {
        // Set before reading, so a missing or malformed file is not read again on every call;
        // lengths then default to 1 s until a Reset.
        s.clipsLoaded = true;
        nlohmann::json j;
        std::string error;
        if (Content::ReadJson(Content::PathOf("audio.json"), j, error) && j.is_object() &&
            j.contains("clips") && j["clips"].is_object())
            for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it)
                if (it.value().is_number()) s.clips[it.key()] = it.value().get<double>();
    }
    auto it = s.clips.find(clip);
    return it == s.clips.end() ? 1.0 : it->second;
}

void Audio::Reset() {
    // The backend belongs to whoever set it, so it survives the reset while everything else is
    // cleared.
    AudioBackend* keep = A().backend;
    A() = AudioState{};
    A().backend = keep;
}
static StaticReset audioReset("Audio", &Audio::Reset);

}  // namespace engine
