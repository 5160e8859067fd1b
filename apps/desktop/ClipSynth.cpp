/*
 * Builds short sounds from sine tones and noise. Make picks a recipe by kind, adds its parts into
 * a float Buffer, where overlapping tones simply sum, and Out scales the result down to a common
 * peak and converts it to 16-bit samples. KindOf chooses the recipe for a clip name by looking for
 * words in it. Nothing is kept between calls and the noise starts from a fixed state, so a kind
 * gives the same samples each time.
 */
#include "apps/desktop/ClipSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace lotbreak {
namespace {
constexpr float kTau = 6.2831853f;

struct Buffer {
    std::vector<float> s;
    explicit Buffer(float seconds) : s(static_cast<size_t>(seconds * ClipSynth::kRate), 0.0f) {}
    // A tone with a short attack and an exponential decay.
    void Tone(float start, float length, float freq, float gain, float decay = 6, float harmonics = 0.3f) {
        size_t a = static_cast<size_t>(start * ClipSynth::kRate);
        size_t n = static_cast<size_t>(length * ClipSynth::kRate);
        // A tone that would run past the end of the buffer is cut there.
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            float t = static_cast<float>(i) / ClipSynth::kRate;
            // Three factors shape the loudness: a rise to full over the first 2.5 ms, the decay,
            // and a fade to zero over the last 12.5 ms. Without the two ramps the tone would start
            // or stop abruptly and click.
            float env = std::min(1.0f, t * 400) * std::exp(-decay * t) * std::min(1.0f, (length - t) * 80);
            float v = std::sin(kTau * freq * t) + harmonics * std::sin(kTau * 2 * freq * t) +
                      harmonics * 0.4f * std::sin(kTau * 3 * freq * t);
            s[a + i] += gain * env * v;
        }
    }
    std::vector<int16_t> Out() const {
        // The small floor keeps the division below defined for a silent buffer.
        float peak = 0.0001f;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        // Only loud buffers are scaled: a peak of 1.6 gives k = 0.5 and lands on 0.8 of full
        // range, while a peak of 0.5 is left as it is.
        float k = std::min(1.0f, 0.8f / peak);
        std::vector<int16_t> out(s.size());
        for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<int16_t>(s[i] * k * 32767);
        return out;
    }
};

// Deterministic noise.
struct Noise {
    uint32_t state = 0x12345678u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // Bits 8 to 23 are used, as the lowest bits of such a generator repeat quickly; the result
        // runs from -1 to just under 1.
        return ((state >> 8) & 0xFFFF) / 32768.0f - 1;
    }
};
}  // namespace

bool ClipSynth::Loops(Kind kind) {
    return kind == Kind::Engine || kind == Kind::Helicopter;
}

std::vector<int16_t> ClipSynth::Make(Kind kind) {
    switch (kind) {
        case Kind::Button: {
            Buffer b(0.09f);
            b.Tone(0, 0.09f, 1300, 0.7f, 45, 0.1f);
            b.Tone(0, 0.05f, 650, 0.4f, 60, 0.1f);
            return b.Out();
        }
        case Kind::Coin: {
            Buffer b(0.35f);
            b.Tone(0, 0.08f, 1568, 0.6f, 20);
            b.Tone(0.07f, 0.28f, 2093, 0.7f, 9);
            return b.Out();
        }
        case Kind::Coins: {
            Buffer b(0.9f);
            const float notes[] = {1568, 1760, 2093, 2349, 2637, 3136};
            // Notes start 0.09 s apart but last 0.35 s, so they overlap; the last one ends at 0.80
            // s, inside the buffer.
            for (int i = 0; i < 6; ++i) b.Tone(i * 0.09f, 0.35f, notes[i], 0.45f, 10);
            return b.Out();
        }
        case Kind::LevelComplete: {
            Buffer b(1.5f);
            const float notes[] = {523, 659, 784, 1047};
            for (int i = 0; i < 3; ++i) b.Tone(i * 0.13f, 0.3f, notes[i], 0.5f, 6);
            // The closing chord starts where a fourth note of the run would (3 × 0.13 s) and ends
            // at 1.49 s.
            b.Tone(0.39f, 1.1f, notes[3], 0.6f, 2.5f);
            b.Tone(0.39f, 1.1f, 784, 0.3f, 2.5f);
            b.Tone(0.39f, 1.1f, 659, 0.3f, 2.5f);
            return b.Out();
        }
        case Kind::Reward: {
            Buffer b(0.8f);
            const float notes[] = {784, 988, 1175, 1568};
            for (int i = 0; i < 4; ++i) b.Tone(i * 0.08f, 0.5f, notes[i], 0.45f, 5);
            return b.Out();
        }
        case Kind::Gift: {
            Buffer b(1.0f);
            const float notes[] = {659, 880, 1109, 1319, 1760};
            for (int i = 0; i < 5; ++i) b.Tone(i * 0.07f, 0.6f, notes[i], 0.4f, 4, 0.5f);
            return b.Out();
        }
        case Kind::Spin: {
            Buffer b(1.6f);
            float t = 0, gap = 0.04f;
            // Each gap is 7% longer than the one before (0.04 s, 0.0428 s, 0.0458 s), so the ticks
            // slow down like a wheel running out.
            while (t < 1.5f) {
                b.Tone(t, 0.03f, 2400, 0.6f, 80, 0);
                t += gap;
                gap *= 1.07f;
            }
            return b.Out();
        }
        case Kind::Crash: {
            Buffer b(0.6f);
            Noise n;
            float low = 0;
            for (size_t i = 0; i < b.s.size(); ++i) {
                float t = static_cast<float>(i) / kRate;
                // A simple low-pass: low moves a quarter of the way to each new noise sample,
                // which leaves a rumble. The second, unfiltered draw adds a hiss that dies away
                // faster.
                low += (n.Next() - low) * 0.25f;
                b.s[i] = low * std::exp(-7 * t) * 1.2f + n.Next() * 0.3f * std::exp(-20 * t);
            }
            // Added after the loop, because the loop assigns the samples and would wipe out an
            // earlier tone.
            b.Tone(0, 0.4f, 90, 0.7f, 9, 0.5f);
            return b.Out();
        }
        case Kind::Engine: {
            // Exactly 1 s of a 90 Hz rumble with a 30 Hz throb: whole periods, so it loops cleanly.
            Buffer b(1.0f);
            for (size_t i = 0; i < b.s.size(); ++i) {
                float t = static_cast<float>(i) / kRate;
                float throb = 0.7f + 0.3f * std::sin(kTau * 30 * t);
                b.s[i] = throb * (0.6f * std::sin(kTau * 90 * t) + 0.3f * std::sin(kTau * 180 * t) +
                                  0.15f * std::sin(kTau * 270 * t));
            }
            auto out = b.Out();
            // Lowered after Out, so the factor applies to the level Out settled on.
            for (auto& v : out) v = static_cast<int16_t>(v * 0.45f);
            return out;
        }
        case Kind::Helicopter: {
            // Blade chops 12 times a second over filtered noise, 1 s long.
            Buffer b(1.0f);
            Noise n;
            float low = 0;
            for (size_t i = 0; i < b.s.size(); ++i) {
                float t = static_cast<float>(i) / kRate;
                // The phase runs from 0 to 1 twelve times, and each chop begins loud and decays.
                // Twelve chops and sixty hum periods fit the second exactly, so the loop point
                // falls between chops.
                float phase = std::fmod(t * 12, 1.0f);
                low += (n.Next() - low) * 0.08f;
                b.s[i] = low * 3 * std::exp(-phase * 9) + 0.2f * std::sin(kTau * 60 * t);
            }
            auto out = b.Out();
            for (auto& v : out) v = static_cast<int16_t>(v * 0.6f);
            return out;
        }
    }
    // Reached only for a value outside the enum; the result is an empty clip.
    return {};
}

ClipSynth::Kind ClipSynth::KindOf(const std::string& clipName) {
    std::string n;
    // The cast matters: std::tolower is undefined for a negative char, as bytes above 127 can be.
    for (char c : clipName) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
    // The first match wins, so the order is part of the mapping: "coins" has to be tried before
    // "coin", which it contains, and a name with both "spin" and "win" becomes LevelComplete.
    if (has("heli") || has("chopper")) return Kind::Helicopter;
    if (has("crash") || has("hit") || has("collision") || has("bump")) return Kind::Crash;
    if (has("engine") || has("driv") || has("motor")) return Kind::Engine;
    if (has("complete") || has("win") || has("success") || has("victory")) return Kind::LevelComplete;
    if (has("coins") || has("multiple") || has("collectall")) return Kind::Coins;
    if (has("coin")) return Kind::Coin;
    if (has("spin") || has("wheel")) return Kind::Spin;
    if (has("gift") || has("chest")) return Kind::Gift;
    if (has("reward") || has("claim") || has("unlock")) return Kind::Reward;
    return Kind::Button;
}

}  // namespace lotbreak
