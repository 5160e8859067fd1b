#pragma once
#include <optional>
#include <string>
#include <vector>

#include "LevelChecker.h"
#include "LevelTemplate.h"

namespace lotbreak {

// Reading and writing one level file for the editor: a malformed file is reported with the JSON path
// of each fault; a shipped level (one of the content's levels) is only overwritten when forced, and a
// file is replaced whole or not at all.
class LevelFile {
  public:
    // The template, or nothing with every fault in `errors` ("FILE: $.vehicles[2].yaw: expected ...").
    static std::optional<LevelTemplate> Read(const std::string& path, std::vector<std::string>& errors);
    // False with `error` when the level cannot be written there.
    static bool Write(const std::string& path, const LevelTemplate& level, bool force, std::string& error);
    // Whether `path` is one of the levels the content ships (its levels folder).
    static bool IsShipped(const std::string& path);
    // Where a level file stands in its folder's sequence: whether it is the first level_NNN.json there
    // with signals (or walkers). A file of another name has no place and shows nothing first.
    static LevelRole RoleOf(const std::string& path, const LevelTemplate& level);
    // NNN of a file named level_NNN.json, else 0.
    static int LevelNumberOf(const std::string& path);
    // A plain file name made from a level's name (letters, digits, '_' and '-'), for a first save.
    static std::string FileNameFor(const std::string& levelName);
};

}  // namespace lotbreak
