/*
 * Builds per-user directory paths from an environment variable, or else from HOME; the result is
 * empty when neither holds an absolute path.
 */
#include "engine/UserDirs.h"

#include <cstdlib>

namespace engine {

std::string UserDirs::From(const char* variable, const char* underHome, const char* leaf) {
    // Relative values are skipped, so paths don't depend on the working directory.
    if (const char* v = std::getenv(variable); v && v[0] == '/') return std::string(v) + leaf;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + underHome + "/lotbreak";
    return "";
}

std::string UserDirs::Data() {
    return From("XDG_DATA_HOME", "/.local/share", "/lotbreak");
}

std::string UserDirs::State() {
    return From("XDG_STATE_HOME", "/.local/state", "/lotbreak");
}

std::string UserDirs::Pictures() {
    return From("XDG_PICTURES_DIR", "/Pictures", "");
}

}  // namespace engine
