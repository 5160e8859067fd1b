#pragma once
#include <string>

namespace lotbreak {

// Opens the settings store of a scripted run and says whether the script's `reset` may empty it:
// not when the file held saved data before the run (a player's progress), unless the run itself
// created the file.
class SaveGuard {
  public:
    // Opens `path` as the settings store; returns why a reset must not empty it, or "" when it may.
    static std::string Open(const std::string& path);
};

}  // namespace lotbreak
