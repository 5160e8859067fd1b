/*
 * Sets the button's visibility from the player's level at Awake, then polls the panel's quest and
 * hides the button once that quest is done. The poll asks the panel for its progress directly,
 * without going through the panel's own display refresh.
 */
#include "game/events/CustomDailyQuestButton.h"

#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/levelflow/LevelSequenceManager.h"
#include "game/levelflow/SoundManager.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {

void CustomDailyQuestButton::Awake() {
    unlockLevel = LevelSequenceManager::dailyQuestStartLevelIndex;
    // Index 9 gives 9 + 1 = 10 and passes an unlockLevel of 10; the wider type keeps the + 1 from
    // overflowing.
    if (auto* button = dailyQuestButton.get())
        button->SetActive(static_cast<long long>(UserData::currentLevelIndex) + 1 >= unlockLevel);
}

void CustomDailyQuestButton::Update() {
    if (timer > timeToCheck && canCheck) {
        auto* panel = customDailyQuest.get();
        if (panel && panel->GetTaskDoneNumber() >= panel->totalTasksToDo) {
            if (auto* button = dailyQuestButton.get()) button->SetActive(false);
            // Ends the polling: nothing here sets canCheck again, so the button is not
            // re-evaluated.
            canCheck = false;
        }
        timer = 0;
    }
    timer += engine::Time::deltaTime;
}

void CustomDailyQuestButton::OnClickDailyQuestButton() {
    if (auto* sound = SoundManager::Instance.get()) sound->PlayButtonSound();
    if (auto* panel = customDailyQuest.get()) panel->gameObject()->SetActive(true);
}

void CustomDailyQuestButton::Fields(engine::FieldVisitor& v) {
    v.Field("dailyQuestButton", dailyQuestButton);
    v.Field("customDailyQuest", customDailyQuest);
    v.Field("unlockLevel", unlockLevel);
    v.Field("canCheck", canCheck);
    v.Field("timer", timer);
    v.Field("timeToCheck", timeToCheck);
}

void CustomDailyQuestButton::Methods(engine::MethodVisitor& v) {
    v.Method("OnClickDailyQuestButton", [this] { OnClickDailyQuestButton(); });
}

ENGINE_REGISTER_COMPONENT(CustomDailyQuestButton);

}  // namespace lotbreak
