#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {

// Plays named clips; what played is recorded, and the window's backend makes the sound.
class AudioSource final : public Component {
  public:
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void PlayOneShot(const std::string& oneShotClip);
    void Stop();
    bool isPlaying() const;
    void SetVolume(float v);

    void Awake() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

  private:
    bool playing_ = false;
    double startedAt_ = 0;
};

}  // namespace engine
