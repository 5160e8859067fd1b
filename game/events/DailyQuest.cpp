/*
 * Describes a quest's fields to a visitor under fixed names, with questType paired with its name
 * table.
 */
#include "game/events/DailyQuest.h"

namespace lotbreak {

void DailyQuest::Fields(engine::FieldVisitor& v) {
    v.Enum("questType", questType, QuestTypeNames());
    v.Field("heading", heading);
    v.Field("totalTasksToDo", totalTasksToDo);
    v.Field("totalTaskDone", totalTaskDone);
    v.Field("starReward", starReward);
}

}  // namespace lotbreak
