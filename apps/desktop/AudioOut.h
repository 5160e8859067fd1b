#pragma once
#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <vector>

#include "apps/desktop/ClipSynth.h"
#include "engine/Audio.h"

namespace lotbreak {

// The window's sound: an engine audio backend on SDL2_mixer, playing clips synthesised at start.
// It plays exactly what the game plays, so the game's sound switch is honoured at the source.
// Without an audio device it stays silent and the game runs on.
class AudioOut : public engine::AudioBackend {
  public:
    AudioOut() = default;
    ~AudioOut() override;
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // Opens the device and synthesises the clips; false (and silence) when there is no device.
    bool Open();
    bool isOpen() const { return open_; }
    // Holds every channel where it is (the window out of sight) and lets it go on.
    void Pause(bool pause);

    void OnPlay(engine::AudioSource& source, const std::string& clip, bool oneShot) override;
    void OnStop(engine::AudioSource& source) override;
    void OnVolume(engine::AudioSource& source) override;

  private:
    static uint64_t Key(const engine::AudioSource& source);
    int ChannelOf(const engine::AudioSource& source) const;

    bool open_ = false;
    std::array<Mix_Chunk*, ClipSynth::kKinds> chunks_{};
    std::array<std::vector<int16_t>, ClipSynth::kKinds> samples_;
    std::vector<uint64_t> owner_;  // per channel: the source that last started it (0: a one-shot)
};

}  // namespace lotbreak
