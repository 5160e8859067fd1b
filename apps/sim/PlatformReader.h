#pragma once
#include <nlohmann/json.hpp>

namespace lotbreak {

// What the game asked of the device, for the `platform` path: openedUrls, quitRequests, hapticPulses,
// notifications (id, channel, title, text, fireAt, repeatSeconds), channels, permissionRequests,
// orientation, screenSleep.
class PlatformReader {
  public:
    static nlohmann::json State();
};

}  // namespace lotbreak
