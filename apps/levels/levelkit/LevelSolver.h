#pragma once
#include <vector>

#include "BoardModel.h"

namespace lotbreak {

struct Solution {
    bool solved = false;
    std::vector<int> order;                // cars in tap order
    std::vector<std::vector<int>> rounds;  // cars free together, round by round
    std::vector<int> stuck;                // cars never free (when unsolved)
};

// A car whose way is free stays free while others leave (rays only lose what they can meet), so
// tapping free cars until none is left decides whether a level can be won.
class LevelSolver {
  public:
    static Solution Solve(const LevelTemplate& level, BoardSizes sizes = {});
};

}  // namespace lotbreak
