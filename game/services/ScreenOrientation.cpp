/*
 * Reports LandscapeLeft when the platform is a ScriptablePlatform set to landscape, and Portrait
 * in all other cases.
 */
#include "game/services/ScreenOrientation.h"

#include "engine/Platform.h"

namespace lotbreak {

ScreenOrientation::Value ScreenOrientation::Current() {
    auto* scripted = dynamic_cast<engine::ScriptablePlatform*>(&engine::Platform::Get());
    if (scripted && scripted->orientation == engine::Platform::Orientation::Landscape)
        return Value::LandscapeLeft;
    return Value::Portrait;
}

}  // namespace lotbreak
