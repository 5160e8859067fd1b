#pragma once
#include <string>
#include <vector>

namespace lotbreak {

// The menu features that carry a lock notice and an alert badge; the shop only uses its badge.
enum class LockScreenType : int {
    ChallengeMode = 0,
    DailyQuest = 1,
    LevelRace = 2,
    TrophyLeague = 3,
    SpinWheel = 4,
    Shop = 5
};

// Value names in value order, as content writes them.
const std::vector<std::string>& LockScreenTypeNames();
// The type of a value name; false (and `type` unchanged) for a name that is none.
bool LockScreenTypeFromName(const std::string& name, LockScreenType& type);

}  // namespace lotbreak
