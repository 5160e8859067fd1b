#pragma once
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace lotbreak {

class DailyQuestManager;

// One quest row: heading, progress, star reward and the claim button. Also the row of the
// single-quest panel, which has no manager of its own.
class QuestObject : public engine::Component {
  public:
    int rewardedStars = 0;
    engine::Ref<engine::Text> questHeadingText;
    engine::Ref<engine::Text> doneOverTotalTasksText;
    engine::Ref<engine::Text> starRewardText;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Image> fillBar;
    engine::Ref<engine::GameObject> questStar;
    bool questCompleted = false;
    engine::Ref<DailyQuestManager> dailyQuestManager;
    int id = 0;

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void OnClickQuest();
    void ClaimQuest();
    // Heading, "done/total" and the bar for a progress already clamped to [0, total].
    void ShowProgress(const std::string& heading, int done, int total);

  private:
    bool claimed_ = false;
};

}  // namespace lotbreak
