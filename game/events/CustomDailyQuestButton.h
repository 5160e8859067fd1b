#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/events/CustomDailyQuest.h"

namespace lotbreak {

// The level screen's button for the single-quest panel: shown from the level at which quests
// unlock, and gone once the panel's quest is done (checked every 2 s).
class CustomDailyQuestButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> dailyQuestButton;
    engine::Ref<CustomDailyQuest> customDailyQuest;
    int unlockLevel = 10;
    bool canCheck = true;
    float timer = 0;
    float timeToCheck = 2;

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    // The button: opens the single-quest panel.
    void OnClickDailyQuestButton();
};

}  // namespace lotbreak
