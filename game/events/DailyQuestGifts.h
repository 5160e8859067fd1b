#pragma once
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace lotbreak {

// One gift chest on the star bar: it pays when the star count reaches its requirement.
struct DailyQuestGifts {
    bool rewarded = false;  // paid in this star cycle; in memory only
    int starRequirement = 0;
    int coinsReward = 0;
    int boosterReward = 0;  // helicopters
    engine::Ref<engine::GameObject> giftGameObject;

    void Fields(engine::FieldVisitor& v);
};

}  // namespace lotbreak
