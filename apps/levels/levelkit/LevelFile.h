#pragma once
#include <optional>
#include <string>
#include <vector>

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
    // A plain file name made from a level's name (letters, digits, '_' and '-'), for a first save.
    static std::string FileNameFor(const std::string& levelName);
};

}  // namespace lotbreak
