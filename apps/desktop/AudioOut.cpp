/*
 * Plays clips from memory through SDL_mixer. Open synthesises each kind once, widens it to stereo
 * and wraps it as a chunk; OnPlay then maps a clip name to its chunk and starts it on a free
 * channel. owner_ ties a channel to the source that started it, which is how OnStop and OnVolume
 * find the sound later. Until Open has succeeded the callbacks return at once.
 */
#include "apps/desktop/AudioOut.h"

#include <algorithm>

#include "engine/AudioSource.h"
#include "engine/Log.h"

namespace lotbreak {
namespace {
constexpr int kChannels = 24;
}

AudioOut::~AudioOut() {
    if (!open_) return;
    // Halted first, so no channel is still reading a chunk when it is freed.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
}

bool AudioOut::Open() {
    // Stereo 16-bit at our rate exactly; SDL converts for the device.
    if (Mix_OpenAudioDevice(ClipSynth::kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        engine::Log::Warning(std::string("No sound: ") + Mix_GetError());
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    owner_.assign(kChannels, 0);
    for (int k = 0; k < ClipSynth::kKinds; ++k) {
        std::vector<int16_t> mono = ClipSynth::Make(static_cast<ClipSynth::Kind>(k));
        std::vector<int16_t>& stereo = samples_[k];
        stereo.resize(mono.size() * 2);
        for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
        // The chunk points into samples_ without copying, so that vector must not be resized while
        // the chunk is in use.
        chunks_[k] = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stereo.data()),
                                       static_cast<Uint32>(stereo.size() * sizeof(int16_t)));
    }
    return true;
}

uint64_t AudioOut::Key(const engine::AudioSource& s) {
    return (static_cast<uint64_t>(s.InstanceSlot()) << 32) | s.InstanceGeneration();
}

// A sound that ends by itself leaves its key in owner_, so a match counts only while the channel
// is still playing.
int AudioOut::ChannelOf(const engine::AudioSource& source) const {
    uint64_t key = Key(source);
    for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch)
        if (owner_[ch] == key && Mix_Playing(ch)) return ch;
    return -1;
}

void AudioOut::OnPlay(engine::AudioSource& source, const std::string& clip, bool oneShot) {
    if (!open_) return;
    auto kind = static_cast<int>(ClipSynth::KindOf(clip));
    Mix_Chunk* chunk = chunks_[kind];
    if (!chunk) return;
    // A normal play replaces the source's own earlier sound; one-shots may overlap and are stored
    // with owner 0 instead of a key.
    if (!oneShot)
        if (int ch = ChannelOf(source); ch >= 0) Mix_HaltChannel(ch);
    bool loop = !oneShot && source.loop;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) return;  // every channel busy: this one is skipped
    owner_[ch] = oneShot ? 0 : Key(source);
    // Set on each start because a channel keeps the volume of its last sound; 0.5 becomes 64 of
    // 128.
    Mix_Volume(ch, static_cast<int>(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void AudioOut::OnStop(engine::AudioSource& source) {
    if (!open_) return;
    if (int ch = ChannelOf(source); ch >= 0) {
        Mix_HaltChannel(ch);
        owner_[ch] = 0;
    }
}

void AudioOut::OnVolume(engine::AudioSource& source) {
    if (!open_) return;
    if (int ch = ChannelOf(source); ch >= 0)
        Mix_Volume(ch, static_cast<int>(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace lotbreak

namespace lotbreak {

void AudioOut::Pause(bool pause) {
    if (!open_) return;
    if (pause)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace lotbreak
