#pragma once
#include "engine/Component.h"

namespace lotbreak {

// On the quest screen: each time the screen is shown, the quest manager rebuilds it (from the
// level at which quests unlock).
class DailyQuestMainMenu : public engine::Component {
  public:
    void OnEnable() override;
};

}  // namespace lotbreak
