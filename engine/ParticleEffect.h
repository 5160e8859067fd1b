#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {

// A particle burst (smoke, confetti, ...) that front ends draw while it plays.
class ParticleEffect final : public Component {
  public:
    std::string effect = "smoke";
    float duration = 1;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop() { playing_ = false; }
    bool isPlaying() const;
    double startedAt() const { return startedAt_; }
    int playCount() const { return playCount_; }

    void Awake() override;
    void Fields(FieldVisitor& v) override;

  private:
    bool playing_ = false;
    double startedAt_ = 0;
    int playCount_ = 0;
};

}  // namespace engine
