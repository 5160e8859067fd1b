/*
 * Opens the settings store and returns a warning if its file already held keys, otherwise an empty
 * string.
 */
#include "apps/sim/SaveGuard.h"

#include <filesystem>

#include "engine/SettingsStore.h"

namespace lotbreak {

std::string SaveGuard::Open(const std::string& path) {
    std::error_code ec;
    // Tested before Open, which could create the file and make it look old.
    const bool existed = path != ":memory:" && std::filesystem::exists(path, ec);
    engine::SettingsStore::Open(path);
    if (!existed || engine::SettingsStore::Current().Keys().empty()) return "";
    return path +
           " held saved data before this run, and a script's reset does not erase a save (give --save a "
           "new file, or leave --save out)";
}

}  // namespace lotbreak
