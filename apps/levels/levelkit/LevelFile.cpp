/*
 * Loads and saves level files, and works out from file names where a level stands in its folder.
 * Read collects every fault before giving up, while Write makes its refusals before touching the
 * disk and then goes through a temporary file. RoleOf combines the two sides: it takes numbers
 * from the names and reads the earlier levels to see what they already contain.
 */
#include "LevelFile.h"

#include <filesystem>
#include <fstream>

#include "engine/Content.h"

namespace lotbreak {

namespace fs = std::filesystem;

std::optional<LevelTemplate> LevelFile::Read(const std::string& path, std::vector<std::string>& errors) {
    std::string text, error;
    nlohmann::json parsed;
    if (!engine::Content::ReadText(path, text, error) ||
        !engine::Content::ParseJson(text, path, parsed, error)) {
        errors.push_back(error);
        return std::nullopt;
    }
    // Templates keep their keys in file order; the parse above vouches for the text.
    std::vector<std::string> faults;
    auto level = ParseLevelTemplate(Json::parse(text), faults);
    for (const auto& f : faults) errors.push_back(path + ": " + f);
    // Any fault discards the level, even if the parser returned one. `errors` is only appended to,
    // so earlier entries stay.
    if (!faults.empty()) return std::nullopt;
    return level;
}

bool LevelFile::IsShipped(const std::string& path) {
    std::error_code ec;
    const fs::path levels = fs::weakly_canonical(engine::Content::PathOf("levels"), ec);
    if (ec) return false;
    // The weak form accepts a file that does not exist yet, and resolves links and ".." so that
    // different spellings of a path compare equal. Only files directly in the levels folder match.
    const fs::path file = fs::weakly_canonical(path, ec);
    if (ec) return false;
    return file.parent_path() == levels;
}

bool LevelFile::Write(const std::string& path, const LevelTemplate& level, bool force, std::string& error) {
    if (level.vehicles.empty()) {
        error = "a level needs at least one car";
        return false;
    }
    if (IsShipped(path) && !force) {
        error =
            fs::path(path).filename().string() + " is a shipped level; start with --force to overwrite it";
        return false;
    }
    // Written beside the file and renamed over it, so a failed write leaves the old file whole.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << FormatLevelJson(LevelTemplateToJson(level));
        // Flushing first makes a failure of the buffered write show in the stream's state below.
        // The enclosing block then closes the file before the rename, which Windows can refuse for
        // an open file.
        out.flush();
        if (!out) {
            error = "cannot write " + temp;
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        error = "cannot replace " + path + ": " + ec.message();
        // This reuses `ec`, so the message above must be built first.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

int LevelFile::LevelNumberOf(const std::string& path) {
    const std::string stem = fs::path(path).stem().string();
    // Allows one to six digits after "level_", so the sum below cannot overflow: "level_012" gives
    // 0, 1, then 12. The extension is not looked at, which is why RoleOf tests it separately.
    if (stem.rfind("level_", 0) != 0 || stem.size() == 6 || stem.size() > 12) return 0;
    int n = 0;
    for (char c : stem.substr(6)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

LevelRole LevelFile::RoleOf(const std::string& path, const LevelTemplate& level) {
    LevelRole role;
    const int n = LevelNumberOf(path);
    if (n <= 0) return role;
    bool signalsBefore = false, walkersBefore = false;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path(), ec)) {
        const int m = LevelNumberOf(e.path().string());
        if (m <= 0 || m >= n || e.path().extension() != ".json") continue;
        std::vector<std::string> ignored;
        // Earlier files that cannot be read are passed over and their faults dropped; they count
        // as showing neither signals nor walkers.
        if (auto earlier = Read(e.path().string(), ignored)) {
            signalsBefore = signalsBefore || !earlier->trafficSignals.empty();
            walkersBefore = walkersBefore || !earlier->pedestrians.empty();
        }
    }
    role.firstSignals = !signalsBefore && !level.trafficSignals.empty();
    role.firstWalkers = !walkersBefore && !level.pedestrians.empty();
    return role;
}

std::string LevelFile::FileNameFor(const std::string& levelName) {
    std::string out;
    for (char c : levelName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        out += plain ? c : '_';
    }
    if (out.empty() || out.find_first_not_of('_') == std::string::npos) out = "level";
    return out + ".json";
}

}  // namespace lotbreak
