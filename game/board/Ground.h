#pragma once
#include "engine/Component.h"

namespace lotbreak {

// Marks the level scene's ground (found by its tag); it has no behaviour of its own.
class Ground : public engine::Component {};

}  // namespace lotbreak
