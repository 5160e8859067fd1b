/*
 * Exposes one standings entry's three text references to the engine's field visitor and registers
 * the component.
 */
#include "game/events/RaceButton.h"

#include "engine/Registry.h"

namespace lotbreak {

void RaceButton::Fields(engine::FieldVisitor& v) {
    v.Field("nameText", nameText);
    v.Field("posText", posText);
    v.Field("levelText", levelText);
}

ENGINE_REGISTER_COMPONENT(RaceButton);

}  // namespace lotbreak
