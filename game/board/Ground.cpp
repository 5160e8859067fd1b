/*
 * Registers the ground marker with the engine so that scenes can use it.
 */
#include "game/board/Ground.h"

#include "engine/Registry.h"

namespace lotbreak {

ENGINE_REGISTER_COMPONENT(Ground);

}  // namespace lotbreak
