#pragma once
#include <SDL.h>

#include "apps/desktop/DrawList.h"

namespace engine {
class ParticleEffect;
}

namespace lotbreak {

// Draws a playing particle effect from its state alone (effect name, start time, play count), so the
// same frame always looks the same: "smoke" puffs around its point, "confetti" falls over `area`,
// anything else bursts into sparks.
class ParticleDrawer {
  public:
    // (cx, cy) is the effect's point in window pixels, `unit` pixels per world (or reference) unit.
    static void Draw(DrawList& list, const engine::ParticleEffect& effect, float cx, float cy, float unit,
                     const SDL_FRect& area);

  private:
    static void Smoke(DrawList& list, float t, float life, unsigned seed, float cx, float cy, float unit);
    static void Confetti(DrawList& list, float t, float life, unsigned seed, const SDL_FRect& area);
    static void Sparks(DrawList& list, float t, float life, unsigned seed, float cx, float cy, float unit);
};

}  // namespace lotbreak
