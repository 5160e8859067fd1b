#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/events/RaceButton.h"

namespace lotbreak {

// The menu's standings block of the running race: shown while a race is in progress, each entry a
// copy of its racer's texts, refreshed every time the block's holder is shown.
class LevelRaceButtons : public engine::Component {
  public:
    engine::Ref<engine::GameObject> allButtons;
    std::vector<engine::Ref<RaceButton>> raceButtons;

    void OnEnable() override;
    void Fields(engine::FieldVisitor& v) override;

    void Refresh();
};

}  // namespace lotbreak
