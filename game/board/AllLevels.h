#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/JsonFields.h"
#include "engine/Object.h"

namespace lotbreak {

// The ordered catalogue of level templates: entry n - 1 is the layout of level number n. Long-lived:
// the first one created is kept across scene loads, later copies destroy themselves.
class AllLevels : public engine::Component {
  public:
    static inline engine::Ref<AllLevels> Instance;

    // Template files (content-relative or absolute); filled from content/levels when the scene
    // gives none.
    std::vector<std::string> Levels;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    // The expanded template of a level number (the "Level_NNN" object), or null with `error` naming
    // the level and what is wrong. `file` is set to the template's path.
    const engine::Json* Template(int levelNumber, std::string& file, std::string& error);
    // Which file level `levelNumber` uses ("" when it has none).
    std::string TemplateFile(int levelNumber) const;

    // Uses `path` as the template of level `levelNumber` for the rest of the run (the runner's
    // `level N FILE`). The file is checked at once; false with `error` when it is unusable.
    static bool UseTemplateFile(int levelNumber, const std::string& path, std::string& error);
    // level_NNN.json files of the content's levels folder, by number ("" for a missing number).
    static std::vector<std::string> DiscoverLevels();

    static void StaticReset();

  private:
};

}  // namespace lotbreak
