/*
 * Hands the row's image, sprite name and text references to the engine's field visitor under fixed
 * names and registers the component.
 */
#include "game/events/LeagueElement.h"

#include "engine/Registry.h"

namespace lotbreak {

void LeagueElement::Fields(engine::FieldVisitor& v) {
    v.Field("leagueBG", leagueBG);
    v.Field("playerLeagueBG", playerLeagueBG);
    v.Field("position", position);
    v.Field("name", nameText);
    v.Field("helicopter", helicopter);
    v.Field("coins", coins);
    v.Field("trophies", trophies);
}

ENGINE_REGISTER_COMPONENT(LeagueElement);

}  // namespace lotbreak
