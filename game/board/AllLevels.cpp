/*
 * Maps a level number to its expanded template. An override wins over the Levels list, the chosen
 * path is resolved, and the expanded JSON is cached by path and number. Overrides and cache are
 * process-wide and not part of the component, so the `level` command works before any AllLevels
 * exists. Pointers returned by Template lead into that cache and end with StaticReset.
 */
#include "game/board/AllLevels.h"

#include <filesystem>
#include <map>

#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/ScriptHooks.h"
#include "engine/World.h"
#include "game/board/LevelTemplateLoader.h"

namespace lotbreak {
namespace {

struct Catalogue {
    std::map<int, std::string> overrides;          // level number -> file, for this run
    std::map<std::string, engine::Json> expanded;  // by file path and level number
};

Catalogue& C() {
    static Catalogue c;
    return c;
}

// Empty and absolute paths pass unchanged; the rest count from the content folder.
std::string Resolve(const std::string& file) {
    if (file.empty() || std::filesystem::path(file).is_absolute()) return file;
    return engine::Content::PathOf(file);
}

// A template without a name of its own is named after the level it stands for.
std::string CacheKey(const std::string& file, int levelNumber) {
    return file + "#" + std::to_string(levelNumber);
}

// The level number of "level_NNN.json", or 0.
int NumberOf(const std::string& fileName) {
    // 11 is the length of "level_" plus ".json": "level_007.json" has 14 characters, which leaves
    // the 3 of "007", hence 7. At most six digits keep stoi within int.
    if (fileName.size() < 11 || fileName.rfind("level_", 0) != 0) return 0;
    if (fileName.substr(fileName.size() - 5) != ".json") return 0;
    std::string digits = fileName.substr(6, fileName.size() - 11);
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(digits);
}

bool ParseLevelNumber(const std::string& text, int& out) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(text);
    // "0" is turned down here, but `out` has been written by then.
    return out >= 1;
}

struct LevelCommand {
    LevelCommand() {
        engine::ScriptHooks::RegisterCommand(
            "level", [](const std::vector<std::string>& args, std::string& error) {
                int number = 0;
                if (args.size() != 2 || !ParseLevelNumber(args[0], number)) {
                    error = "usage: level N FILE (N a level number from 1)";
                    return false;
                }
                // The runner has already taken a relative FILE from the script's folder.
                std::filesystem::path file(args[1]);
                return AllLevels::UseTemplateFile(number, std::filesystem::absolute(file).string(), error);
            });
    }
} levelCommand;

}  // namespace

void AllLevels::Awake() {
    // False means a later copy, whose object is already queued for destruction.
    if (!engine::World::KeepFirst(Instance, this)) return;
    if (Levels.empty()) Levels = DiscoverLevels();
}

void AllLevels::OnDestroy() {
    // A later copy also ends here and must not clear the reference to the kept one.
    if (Instance == this) Instance = nullptr;
}

void AllLevels::Fields(engine::FieldVisitor& v) {
    v.Field("Levels", Levels);
}

std::vector<std::string> AllLevels::DiscoverLevels() {
    std::vector<std::string> levels;
    std::error_code ec;
    std::filesystem::path dir(engine::Content::PathOf("levels"));
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        int number = NumberOf(entry.path().filename().string());
        if (number <= 0) continue;
        // Files come in no fixed order, so each goes to its own slot: finding 3 and then 1 gives
        // three entries, with "" at index 1 for level 2.
        if (static_cast<int>(levels.size()) < number) levels.resize(number);
        levels[number - 1] = LevelTemplateLoader::RelativePath(number);
    }
    return levels;
}

std::string AllLevels::TemplateFile(int levelNumber) const {
    // Looked up before the range check, so a level past the end of Levels can have an override.
    auto it = C().overrides.find(levelNumber);
    if (it != C().overrides.end()) return it->second;
    if (levelNumber < 1 || levelNumber > static_cast<int>(Levels.size())) return "";
    return Levels[levelNumber - 1];
}

const engine::Json* AllLevels::Template(int levelNumber, std::string& file, std::string& error) {
    std::string entry = TemplateFile(levelNumber);
    if (entry.empty()) {
        error = "Level " + std::to_string(levelNumber) + " has no template (no " +
                LevelTemplateLoader::RelativePath(levelNumber) + " in the content and no `level` override)";
        return nullptr;
    }
    file = Resolve(entry);
    auto& cache = C().expanded;
    const std::string key = CacheKey(file, levelNumber);
    // std::map keeps its elements in place, so pointers handed out earlier survive later
    // insertions. A failed load is not cached and is tried again on the next call.
    if (auto it = cache.find(key); it != cache.end()) return &it->second;
    engine::Json out;
    std::vector<std::string> errors;
    if (!LevelTemplateLoader::LoadFile(file, levelNumber, out, errors)) {
        error = "Level " + std::to_string(levelNumber) + ": unusable template:";
        for (const auto& e : errors) error += "\n  " + e;
        return nullptr;
    }
    return &(cache[key] = std::move(out));
}

bool AllLevels::UseTemplateFile(int levelNumber, const std::string& path, std::string& error) {
    engine::Json out;
    std::vector<std::string> errors;
    // Loaded before anything changes, so a bad file leaves the earlier choice in force.
    if (!LevelTemplateLoader::LoadFile(path, levelNumber, out, errors)) {
        error = "level " + std::to_string(levelNumber) + ": unusable template:";
        for (const auto& e : errors) error += "\n  " + e;
        return false;
    }
    C().overrides[levelNumber] = path;
    // Template finds this entry only under the same key, which an absolute `path` ensures because
    // Resolve leaves it as it is.
    C().expanded[CacheKey(path, levelNumber)] = std::move(out);
    return true;
}

void AllLevels::StaticReset() {
    Instance = nullptr;
    C().overrides.clear();
    C().expanded.clear();
}

ENGINE_REGISTER_COMPONENT(AllLevels);
static engine::StaticReset allLevelsReset("AllLevels", &AllLevels::StaticReset);

}  // namespace lotbreak
