#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "game/events/QuestObject.h"
#include "game/events/QuestType.h"

namespace lotbreak {

// The single-quest panel: one quest with its progress and a countdown, outside the quest screen.
class CustomDailyQuest : public engine::Component {
  public:
    int totalTasksToDo = 1;
    std::string heading;
    QuestType questType = QuestType::Hint;
    engine::Ref<QuestObject> questObject;
    int rewardedStars = 5;
    engine::Ref<engine::Text> timerText;
    float countdownTimeInSeconds = 43980;  // 12h 13m

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void UpdateDailyQuest();
    int GetTaskDoneNumber() const;
    void StartCountdown();
    void UpdateTimerDisplay();
    void OnClickCloseDailyQuest();

  private:
    engine::Seq Countdown();
    static bool LevelStillPlayed();
    bool boardTookInput_ = true;  // the board's input gate before the panel covered it
};

}  // namespace lotbreak
