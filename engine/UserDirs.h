#pragma once
#include <string>

namespace engine {

// The player's folders by the desktop's base-directory rules: an environment value counts only
// when it is an absolute path, else the folder under HOME; "" when neither is known.
class UserDirs {
  public:
    // $XDG_DATA_HOME/lotbreak, else ~/.local/share/lotbreak.
    static std::string Data();
    // $XDG_STATE_HOME/lotbreak, else ~/.local/state/lotbreak.
    static std::string State();
    // $XDG_PICTURES_DIR, else ~/Pictures/lotbreak.
    static std::string Pictures();

  private:
    static std::string From(const char* variable, const char* underHome, const char* leaf);
};

}  // namespace engine
