#pragma once
#include <cstdint>
#include <vector>

#include "LevelTemplate.h"

namespace lotbreak {

// How hard a level plays, from models of two players.
struct Difficulty {
    double wrongTaps = 0.0;        // expected crashes of a player who looks a short way past each nose
    double randomWrongTaps = 0.0;  // expected crashes of a player who taps any car
    double randomWins = 0.0;       // share of random tappers who win within the moves
    int rounds = 0;                // rounds of the greedy win
    int singleFreeMoments = 0;     // rounds of the greedy win with a single free car
    int farBlocked = 0;            // cars blocked at the start by a car beyond the look
};

// The look-ahead player taps, at random, a car that looks free: no car within `reach` past the end it
// leaves by. A car that crashes is not tapped again until another car has left. When no car looks
// free it taps any car it has not seen crash. Far blockers and long chains make it crash; a board
// whose blockers all stand close is read at a glance.
class DifficultyModel {
  public:
    struct Settings {
        double reach = 2.5;  // two cells past the car's end
        int trials = 200;
        std::uint64_t seed = 1;
        int additionalMoves = 10;
    };
    explicit DifficultyModel(Settings settings) : settings_(settings) {}
    DifficultyModel() : DifficultyModel(Settings{}) {}
    Difficulty Measure(const LevelTemplate& level) const;

  private:
    Settings settings_;
};

}  // namespace lotbreak
