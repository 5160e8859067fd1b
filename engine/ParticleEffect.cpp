/*
 * Keeps no running timer: Play stores the current clock and isPlaying compares against it, so a
 * burst that does not loop ends by itself after duration, with playing_ still true.
 */
#include "engine/ParticleEffect.h"

#include "engine/Registry.h"
#include "engine/Time.h"

namespace engine {

void ParticleEffect::Play() {
    playing_ = true;
    startedAt_ = Time::time;
    playCount_++;
}

bool ParticleEffect::isPlaying() const {
    return playing_ && (loop || Time::time - startedAt_ < duration);
}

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
