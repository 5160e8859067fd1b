#pragma once
#include <string>
#include <vector>

#include "engine/JsonFields.h"

namespace lotbreak {

// Reads level templates (content/levels/level_NNN.json, format 1) and expands one into a single
// object of the scene schema: "Level_NNN" with a "Vehicles" child holding the cars (from the "Car"
// prefab), then the traffic signals, pedestrians and extra objects. Faults name the file and the JSON
// path of the bad value.
class LevelTemplateLoader {
  public:
    // "Level_007" for 7.
    static std::string LevelName(int levelNumber);
    // "levels/level_007.json" for 7 (relative to the content folder).
    static std::string RelativePath(int levelNumber);

    static bool Expand(const engine::Json& levelTemplate, int levelNumber, const std::string& file,
                       engine::Json& out, std::vector<std::string>& errors);
    static bool LoadFile(const std::string& path, int levelNumber, engine::Json& out,
                         std::vector<std::string>& errors);
};

}  // namespace lotbreak
