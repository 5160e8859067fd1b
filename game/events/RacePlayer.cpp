/*
 * Exposes a racer row's level count, sprite name and display references to the engine's field
 * visitor and registers the component that SpawnPlayers looks for.
 */
#include "game/events/RacePlayer.h"

#include "engine/Registry.h"

namespace lotbreak {

void RacePlayer::Fields(engine::FieldVisitor& v) {
    v.Field("levelsPlayed", levelsPlayed);
    v.Field("raceBG", raceBG);
    v.Field("playerRaceBG", playerRaceBG);
    v.Field("position", position);
    v.Field("name", nameText);
    v.Field("level", level);
    v.Field("raceProgressFill", raceProgressFill);
    v.Field("vehicleImage", vehicleImage);
}

ENGINE_REGISTER_COMPONENT(RacePlayer);

}  // namespace lotbreak
