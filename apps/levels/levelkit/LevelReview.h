#pragma once
#include <string>
#include <vector>

#include "DifficultyModel.h"
#include "LevelChecker.h"
#include "LevelTemplate.h"

namespace lotbreak {

// What the level tools say of one level: the figures an editor shows live and `lotbreak-levels
// review` prints.
struct ReviewFigures {
    int cars = 0;
    bool solvable = false;
    std::string stuckCar;  // the first car that can never leave ("" when solvable)
    int minimumMoves = 0;  // taps of the winning order (0 when it cannot be won)
    int moveAllowance = 0;
    double wrongTaps = 0.0;  // the difficulty measure: the look-ahead player's expected crashes
    int rounds = 0;
    std::vector<LevelFault> faults;  // every checker rule that fails, with its object
};

// The one place the editor reads the checker, the solver and the difficulty measure through.
class LevelReview {
  public:
    LevelReview() = default;
    LevelReview(CheckSettings check, DifficultyModel::Settings difficulty)
        : checker_(check), difficulty_(difficulty) {}
    // `role`: where the level stands in the sequence (the first with signals or walkers is held to more).
    ReviewFigures Review(const LevelTemplate& level, LevelRole role = {}) const;
    // The figures as lines of text, one figure a line, then one line per fault.
    static std::vector<std::string> Describe(const ReviewFigures& figures);

  private:
    LevelChecker checker_;
    DifficultyModel difficulty_;
};

}  // namespace lotbreak
