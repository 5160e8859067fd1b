/*
 * Records each clip played in Audio and passes play, stop and volume changes to the backend when
 * one is set.
 */
#include "engine/AudioSource.h"

#include "engine/Audio.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace engine {

void AudioSource::Play() {
    if (clip.empty()) return;
    playing_ = true;
    startedAt_ = Time::unscaledTime;
    Audio::Record(clip);
    if (auto* b = Audio::backend()) b->OnPlay(*this, clip, false);
}

// Leaves playing_ alone, so neither isPlaying nor Stop takes account of one-shots.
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
    // Nothing clears playing_ when a clip runs out; its end is worked out from the unscaled clock.
    // A 2 s clip started at 10 reads as stopped from 12 on, while a looping one plays until Stop.
    return loop || Time::unscaledTime - startedAt_ < Audio::ClipDuration(clip);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (auto* b = Audio::backend()) b->OnVolume(*this);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Fields(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("volume", volume);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
}
ENGINE_REGISTER_COMPONENT(AudioSource);

}  // namespace engine
