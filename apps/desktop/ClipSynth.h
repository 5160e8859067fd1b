#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lotbreak {

// The game's sounds, synthesised at start-up (no sound files): 16-bit mono samples at kRate.
class ClipSynth {
  public:
    static constexpr int kRate = 44100;
    enum class Kind { Button, Coins, LevelComplete, Crash, Engine, Coin, Reward, Spin, Gift, Helicopter };
    static constexpr int kKinds = 10;

    static std::vector<int16_t> Make(Kind kind);
    // Which sound a clip name from content stands for (by its words; a short blip otherwise).
    static Kind KindOf(const std::string& clipName);
    // Whether a kind is made to loop seamlessly (engine, helicopter).
    static bool Loops(Kind kind);
};

}  // namespace lotbreak
