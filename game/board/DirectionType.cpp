/*
 * Gives the route shapes their content names and the number of route points to examine.
 */
#include "game/board/DirectionType.h"

namespace lotbreak {

const std::vector<std::string>& DirectionTypeNames() {
    // The order must follow the enumeration values: index 3 is "Right" because Right is 3.
    static const std::vector<std::string> names{"Forward", "ReverseRight", "ReverseLeft", "Right", "Left"};
    return names;
}

int DirectionTypeExaminedPoints(DirectionType type) {
    switch (type) {
        case DirectionType::Forward:
            return 1;
        case DirectionType::Right:
        case DirectionType::Left:
            return 2;
        case DirectionType::ReverseRight:
        case DirectionType::ReverseLeft:
            return 3;
    }
    return 0;
}

}  // namespace lotbreak
