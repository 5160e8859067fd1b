/*
 * Describes a chest's fields, including its rewarded flag, to the visitor walking the manager's
 * chest list.
 */
#include "game/events/DailyQuestGifts.h"

namespace lotbreak {

void DailyQuestGifts::Fields(engine::FieldVisitor& v) {
    v.Field("rewarded", rewarded);
    v.Field("starRequirement", starRequirement);
    v.Field("coinsReward", coinsReward);
    v.Field("boosterReward", boosterReward);
    v.Field("giftGameObject", giftGameObject);
}

}  // namespace lotbreak
