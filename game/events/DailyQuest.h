#pragma once
#include <string>

#include "engine/Reflection.h"
#include "game/events/QuestType.h"

namespace lotbreak {

// One quest of the quest screen, authored in the scene.
struct DailyQuest {
    QuestType questType = QuestType::Helicopter;
    std::string heading;
    int totalTasksToDo = 1;
    int totalTaskDone = 0;  // kept for content; progress is read from the player record
    int starReward = 0;

    void Fields(engine::FieldVisitor& v);
};

}  // namespace lotbreak
