/*
 * Draws one frame of a particle effect without storing particles: each position, size and opacity
 * is computed afresh from the elapsed time and a hashed seed. Draw works out both, then picks a
 * style by looking for a word in the effect's name. Progress k runs from 0 to 1 over a particle's
 * life, and smoke and confetti skip particles outside that range, so none has to be spawned or
 * removed.
 */
#include "apps/desktop/ParticleDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/ParticleEffect.h"
#include "engine/Time.h"

namespace lotbreak {
namespace {
constexpr float kTau = 6.2831853f;

// A stable pseudo-random value in [0, 1) for particle i of a play.
float Noise(unsigned seed, int i, int channel) {
    // Each channel gives the same particle another value, so angle and distance do not move
    // together. Just 24 bits are kept at the end because a float holds them exactly; the largest
    // result stays below 1.
    unsigned h =
        seed * 2654435761u ^ (static_cast<unsigned>(i) * 40503u + static_cast<unsigned>(channel) * 97u);
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    h *= 3266489917u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777216.0f;
}
}  // namespace

void ParticleDrawer::Draw(DrawList& list, const engine::ParticleEffect& effect, float cx, float cy,
                          float unit, const SDL_FRect& area) {
    if (!effect.isPlaying()) return;
    // The floor keeps fmod and the divisions by life away from zero.
    float life = std::max(0.05f, effect.duration);
    float t = static_cast<float>(engine::Time::time - effect.startedAt());
    if (effect.loop) t = std::fmod(t, life);
    // Slot and play count together make two effects, or two plays of one, scatter differently,
    // while the frames of one play agree.
    unsigned seed = effect.InstanceSlot() * 7919u + static_cast<unsigned>(effect.playCount());
    const std::string& kind = effect.effect;
    if (kind.find("confetti") != std::string::npos) {
        Confetti(list, t, life, seed, area);
    } else if (kind.find("smoke") != std::string::npos || kind.find("dust") != std::string::npos) {
        Smoke(list, t, life, seed, cx, cy, unit);
    } else {
        Sparks(list, t, life, seed, cx, cy, unit);
    }
}

void ParticleDrawer::Smoke(DrawList& list, float t, float life, unsigned seed, float cx, float cy,
                           float unit) {
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        // A start delay of up to 0.3 of the life plus a flight of 0.7 lets the last puff end
        // exactly when the life does.
        float delay = Noise(seed, i, 0) * life * 0.3f;
        float k = (t - delay) / (life * 0.7f);
        if (k <= 0 || k >= 1) continue;
        float ang = Noise(seed, i, 1) * kTau;
        float dist = (0.2f + Noise(seed, i, 2) * 0.9f) * unit * std::sqrt(k);
        float r = (0.18f + 0.5f * k) * unit * (0.7f + Noise(seed, i, 3) * 0.6f);
        uint8_t g = static_cast<uint8_t>(170 + Noise(seed, i, 4) * 60);
        list.Circle(cx + std::cos(ang) * dist, cy + std::sin(ang) * dist, r,
                    Rgba(g, g, g, static_cast<uint8_t>(170 * (1 - k))));
    }
}

void ParticleDrawer::Confetti(DrawList& list, float t, float life, unsigned seed, const SDL_FRect& area) {
    static const SDL_Color colors[] = {{239, 68, 68, 255},  {245, 197, 66, 255}, {59, 130, 246, 255},
                                       {34, 197, 94, 255},  {168, 85, 247, 255}, {236, 72, 153, 255},
                                       {255, 255, 255, 255}};
    const int n = 90;
    float size = area.w / 60;
    for (int i = 0; i < n; ++i) {
        float delay = Noise(seed, i, 0) * life * 0.35f;
        float k = (t - delay) / (life * 0.65f);
        if (k <= 0 || k >= 1) continue;
        float x0 = area.x + Noise(seed, i, 1) * area.w;
        float sway = std::sin(k * kTau * (1 + Noise(seed, i, 2)) + i) * area.w * 0.03f;
        // Pieces start two sizes above the area and fall 0.8 to 1.2 times its height, so some fade
        // out before the bottom.
        float y = area.y - size * 2 + k * (area.h * (0.8f + Noise(seed, i, 3) * 0.4f));
        float spin = k * kTau * (1.5f + Noise(seed, i, 4) * 2) + i;
        SDL_Color c = colors[i % 7];
        // Opaque until k reaches 0.75, then fading: at k = 0.9 the alpha is about 102.
        c.a = static_cast<uint8_t>(255 * std::min(1.0f, (1 - k) * 4));
        list.RotatedRect(x0 + sway, y, size, size * 0.55f * std::fabs(std::cos(spin)) + 1, spin * 0.5f, c);
    }
}

void ParticleDrawer::Sparks(DrawList& list, float t, float life, unsigned seed, float cx, float cy,
                            float unit) {
    const int n = 16;
    float k = std::clamp(t / life, 0.0f, 1.0f);
    for (int i = 0; i < n; ++i) {
        // The 16 directions lie about 0.39 radians apart, and the jitter of up to 0.4 breaks the
        // even ring.
        float ang = kTau * i / n + Noise(seed, i, 0) * 0.4f;
        float dist = unit * (0.3f + 1.4f * k) * (0.6f + Noise(seed, i, 1) * 0.6f);
        list.Circle(cx + std::cos(ang) * dist, cy + std::sin(ang) * dist, unit * 0.08f * (1 - k) + 1,
                    Rgba(255, 214, 90, static_cast<uint8_t>(230 * (1 - k))));
    }
}

}  // namespace lotbreak
