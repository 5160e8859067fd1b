#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace lotbreak {

// One racer's row of the race screen: place, name, levels as "7/30", a bar and the vehicle on it.
class RacePlayer : public engine::Component {
  public:
    int levelsPlayed = 0;
    engine::Ref<engine::Image> raceBG;
    std::string playerRaceBG = "rowCardGold";  // background sprite of the player's row
    engine::Ref<engine::Text> position;
    // Listed as "name"; the member is named apart from Component::name().
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Image> raceProgressFill;
    engine::Ref<engine::RectTransform> vehicleImage;

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace lotbreak
