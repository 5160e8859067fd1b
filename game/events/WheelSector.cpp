/*
 * Lists a sector's fields for the visitor, the reward with its table of names.
 */
#include "game/events/WheelSector.h"

namespace lotbreak {

void WheelSector::Fields(engine::FieldVisitor& v) {
    v.Enum("reward", reward, RewardTypeNames());
    v.Field("rewardAmount", rewardAmount);
    v.Field("minAngle", minAngle);
    v.Field("maxAngle", maxAngle);
}

}  // namespace lotbreak
