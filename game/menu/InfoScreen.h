#pragma once
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace lotbreak {

// One explanatory screen of the level scene and the level number at which it shows.
struct InfoScreen {
    engine::Ref<engine::GameObject> screen;
    int levelNumber = 0;
};

}  // namespace lotbreak
