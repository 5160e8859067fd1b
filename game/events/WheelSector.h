#pragma once
#include "engine/Reflection.h"
#include "game/events/RewardType.h"

namespace lotbreak {

// One sector of the spin wheel, authored in angular order. The span is worked out at each spin.
struct WheelSector {
    RewardType reward = RewardType::None;
    int rewardAmount = 0;
    float minAngle = 0;
    float maxAngle = 0;

    void Fields(engine::FieldVisitor& v);
};

}  // namespace lotbreak
