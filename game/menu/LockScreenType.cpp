#include "game/menu/LockScreenType.h"

namespace lotbreak {

const std::vector<std::string>& LockScreenTypeNames() {
    static const std::vector<std::string> names{"ChallengeMode", "DailyQuest", "LevelRace",
                                                "TrophyLeague",  "SpinWheel",  "Shop"};
    return names;
}

}  // namespace lotbreak
