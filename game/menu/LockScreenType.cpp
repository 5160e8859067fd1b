/*
 * Translates lock type names into enum values by their position in one shared list.
 */
#include "game/menu/LockScreenType.h"

namespace lotbreak {

const std::vector<std::string>& LockScreenTypeNames() {
    // The order must match the enum, because the position is cast to the type: "SpinWheel" at
    // position 4 becomes SpinWheel = 4.
    static const std::vector<std::string> names{"ChallengeMode", "DailyQuest", "LevelRace",
                                                "TrophyLeague",  "SpinWheel",  "Shop"};
    return names;
}

bool LockScreenTypeFromName(const std::string& name, LockScreenType& type) {
    const auto& names = LockScreenTypeNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) {
            type = static_cast<LockScreenType>(i);
            return true;
        }
    return false;
}

}  // namespace lotbreak
