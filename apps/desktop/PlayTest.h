#pragma once
#include <string>

#include "levelkit/LevelTemplate.h"

namespace lotbreak {

// Plays an edited level in the real level scene, on a scratch settings store so a player's progress
// is never touched, and tells when the run is over: the level scene was left (home, the menu after a
// win) or the level was won and its completion shown.
class PlayTest {
  public:
    // Played as this level number: moves are spent, no boss screen, no tutorial.
    static constexpr int kLevelNumber = 13;
    static constexpr int kShownFrames = 150;  // the completion screen stays this long

    ~PlayTest();
    bool Start(const LevelTemplate& level, std::string& error);
    // Looks at the game after a frame; true once the run is over.
    bool Over();
    // Ends the run: the level scene goes, the editor comes back.
    void Stop();
    // What became of the run, for the editor's message.
    std::string Outcome() const;
    bool running() const { return running_; }
    // Writes `level` to a temporary file of a fresh name; false with `error` when it cannot.
    static bool WriteTemporary(const LevelTemplate& level, std::string& path, std::string& error);

  private:
    std::string file_;
    bool running_ = false;
    bool won_ = false;
    int wonFor_ = 0;
    int movesLeft_ = 0;
};

}  // namespace lotbreak
