#pragma once
#include <string>
#include <vector>

#include "LevelChecker.h"

namespace lotbreak {

// Checks a level template in the real game, headless: places it in the level scene, taps every car
// that is blocked at the start and watches it crash and come back (and the car it hit too), then
// wins the level by tapping free cars within its moves.
class GameLevelCheck {
  public:
    // The level scene is needed; false with `why` when the content has none.
    static bool Available(std::string& why);
    std::vector<LevelFault> Check(const std::string& file, const LevelTemplate& level) const;

  private:
    bool Place(const std::string& file, int levelNumber, std::string& error) const;
    void CheckCrashes(const std::string& file, const LevelTemplate& level,
                      std::vector<LevelFault>& out) const;
    void CheckWin(const std::string& file, std::vector<LevelFault>& out) const;
};

}  // namespace lotbreak
