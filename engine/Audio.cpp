#include "engine/Audio.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/AudioSource.h"
#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/ParticleEffect.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/Time.h"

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

const std::vector<std::string>& Audio::Played() { return A().played; }
void Audio::Record(const std::string& clip) {
    if (A().played.size() > 10000) A().played.erase(A().played.begin(), A().played.begin() + 5000);
    A().played.push_back(clip);
}
void Audio::SetBackend(AudioBackend* backend) { A().backend = backend; }
AudioBackend* Audio::backend() { return A().backend; }

double Audio::ClipDuration(const std::string& clip) {
    AudioState& s = A();
    if (!s.clipsLoaded) {
        s.clipsLoaded = true;
        nlohmann::json j;
        std::string error;
        if (Content::ReadJson(Content::PathOf("audio.json"), j, error) && j.is_object() && j.contains("clips") &&
            j["clips"].is_object())
            for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it)
                if (it.value().is_number()) s.clips[it.key()] = it.value().get<double>();
    }
    auto it = s.clips.find(clip);
    return it == s.clips.end() ? 1.0 : it->second;
}

void Audio::Reset() {
    AudioBackend* keep = A().backend;
    A() = AudioState{};
    A().backend = keep;
}
static StaticReset audioReset("Audio", &Audio::Reset);

void AudioSource::Play() {
    if (clip.empty()) return;
    playing_ = true;
    startedAt_ = Time::unscaledTime;
    Audio::Record(clip);
    if (auto* b = Audio::backend()) b->OnPlay(*this, clip, false);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip) {
    if (oneShotClip.empty()) return;
    Audio::Record(oneShotClip);
    if (auto* b = Audio::backend()) b->OnPlay(*this, oneShotClip, true);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    if (auto* b = Audio::backend()) b->OnStop(*this);
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    return loop || Time::unscaledTime - startedAt_ < Audio::ClipDuration(clip);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (auto* b = Audio::backend()) b->OnVolume(*this);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Fields(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("volume", volume);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
}
ENGINE_REGISTER_COMPONENT(AudioSource);

void ParticleEffect::Play() {
    playing_ = true;
    startedAt_ = Time::time;
    playCount_++;
}

bool ParticleEffect::isPlaying() const { return playing_ && (loop || Time::time - startedAt_ < duration); }

void ParticleEffect::Awake() {
    if (playOnAwake) Play();
}

void ParticleEffect::Fields(FieldVisitor& v) {
    v.Field("effect", effect);
    v.Field("duration", duration);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
}
ENGINE_REGISTER_COMPONENT(ParticleEffect);

}  // namespace engine
