/*
 * Has the quest manager rebuild its rows whenever this component is enabled, provided quests are
 * unlocked and a manager exists.
 */
#include "game/events/DailyQuestMainMenu.h"

#include "engine/Registry.h"
#include "game/events/DailyQuestManager.h"
#include "game/levelflow/LevelSequenceManager.h"

namespace lotbreak {

void DailyQuestMainMenu::OnEnable() {
    if (!LevelSequenceManager::IsInDailyQuestSequence()) return;
    if (auto* manager = DailyQuestManager::Instance.get()) manager->Init();
}

ENGINE_REGISTER_COMPONENT(DailyQuestMainMenu);

}  // namespace lotbreak
