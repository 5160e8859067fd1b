/*
 * Lists the reward names so that each index equals its enum value.
 */
#include "game/events/RewardType.h"

namespace lotbreak {

const std::vector<std::string>& RewardTypeNames() {
    static const std::vector<std::string> names{"None", "Hint", "Coins", "Helicopters"};
    return names;
}

}  // namespace lotbreak
