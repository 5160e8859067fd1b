#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace lotbreak {

// One racer's entry in the menu's standings block.
class RaceButton : public engine::Component {
  public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> posText;
    engine::Ref<engine::Text> levelText;

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace lotbreak
