/*
 * Exposes the two reward texts to the engine's field visitor under their member names.
 */
#include "game/events/TrophyLevelComplete.h"

#include "engine/Registry.h"

namespace lotbreak {

void TrophyLevelComplete::Fields(engine::FieldVisitor& v) {
    v.Field("coinsText", coinsText);
    v.Field("trophyText", trophyText);
}

ENGINE_REGISTER_COMPONENT(TrophyLevelComplete);

}  // namespace lotbreak
