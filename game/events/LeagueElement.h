#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace lotbreak {

// One row of the league table.
class LeagueElement : public engine::Component {
  public:
    engine::Ref<engine::Image> leagueBG;
    std::string playerLeagueBG = "leagueRowPlayer";  // background sprite of the player's row
    engine::Ref<engine::Text> position;
    // Listed as "name"; the member is named apart from Component::name().
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> helicopter;
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> trophies;

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace lotbreak
