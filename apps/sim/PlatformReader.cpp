/*
 * Collects what the scriptable platform has recorded, along with its current device settings, into
 * one JSON object. Each call builds a new snapshot, so later platform changes do not alter a value
 * already returned.
 */
#include "apps/sim/PlatformReader.h"

#include "engine/Clock.h"
#include "engine/Platform.h"

namespace lotbreak {
namespace {
nlohmann::json NotificationJson(const engine::Platform::Notification& n) {
    return {{"id", n.id},
            {"channel", n.channel},
            {"title", n.title},
            {"text", n.text},
            {"fireAt", engine::Clock::Format(n.fireAtLocal)},
            {"repeatSeconds", n.repeatSeconds}};
}
}  // namespace

nlohmann::json PlatformReader::State() {
    // When the active platform is not a scriptable one, the cast gives null and the shared
    // scripted instance is read instead.
    auto* scripted = dynamic_cast<engine::ScriptablePlatform*>(&engine::Platform::Get());
    const engine::ScriptablePlatform& p = scripted ? *scripted : engine::ScriptablePlatform::Scripted();
    // Starting from an explicit array makes no notifications read as an empty list, whose count is
    // 0, and not as null.
    nlohmann::json notifications = nlohmann::json::array();
    for (const auto& n : p.notifications) notifications.push_back(NotificationJson(n));
    return {
        {"openedUrls", p.openedUrls},
        {"quitRequests", p.quitRequests},
        {"hapticPulses", p.hapticPulses},
        {"notifications", notifications},
        {"channels", p.channels},
        {"permissionRequests", p.permissionRequests},
        {"orientation", p.orientation == engine::Platform::Orientation::Portrait ? "Portrait" : "Landscape"},
        {"screenSleep", p.screenSleep},
        {"networkReachable", p.networkReachable}};
}

}  // namespace lotbreak
