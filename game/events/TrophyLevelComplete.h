#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace lotbreak {

// The league's reward overlay after a level: the coins and trophies just won.
class TrophyLevelComplete : public engine::Component {
  public:
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Text> trophyText;

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace lotbreak
