/*
 * Replaces the app's notifications with one reminder, at most once per run. The first enable takes
 * text and hours from the app settings, asks for the permission, creates the channel, cancels what
 * was there and then schedules. Settings must be loaded first because ScheduleCustom builds the
 * notification from those fields.
 */
#include "game/services/DailyNotification.h"

#include <charconv>
#include <exception>

#include "engine/Clock.h"
#include "engine/Platform.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "game/services/Kestrova.h"
#include "sdk/AppSettings.h"

namespace lotbreak {
namespace {

constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";

void Log(const std::string& msg) {
    Kestrova::log(msg);
}

}  // namespace

void DailyNotification::LoadSettings() {
    // A setting that is absent leaves the component's own text in place.
    if (sdk::AppSettings::Has("ReminderTitle")) TitleText = sdk::AppSettings::Get("ReminderTitle");
    if (sdk::AppSettings::Has("ReminderText")) MessageText = sdk::AppSettings::Get("ReminderText");
    if (!sdk::AppSettings::Has("ReminderHours")) return;
    const std::string text = sdk::AppSettings::Get("ReminderHours");
    int hours = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), hours);
    // The whole text must be consumed: "24" is taken, while "24h" stops at the h and is refused.
    // Empty text, a leading space, zero, a negative number or one too large for int also keep the
    // present Hours.
    if (ec == std::errc() && end == text.data() + text.size() && hours > 0)
        Hours = hours;
    else
        Log("Notification: setting \"ReminderHours\" is not a positive whole number; " +
            std::to_string(Hours) + " hours are used.");
}

void DailyNotification::OnEnable() {
    if (activatedOnce_) return;
    activatedOnce_ = true;
    // The member flag covers repeated enables of this object; the static one covers other copies,
    // such as one from a reloaded scene.
    if (isOnceDone) return;
    LoadSettings();
    auto& platform = engine::Platform::Get();
    platform.RequestPermission(kPermission);
    // Importance default; description "Generic notifications".
    platform.CreateNotificationChannel(channelID, channelName);
    try {
        // Has to precede ScheduleCustom, or it would cancel the new reminder as well. If it
        // throws, the failure is logged and scheduling still goes ahead.
        platform.CancelAllNotifications();
        Log("Notification: Daily Notification Canceled.");
    } catch (const std::exception& e) {
        Log(std::string("Notification: Exception in Scheduling...") + e.what());
    }
    ScheduleCustom();
    // Also reached when scheduling failed, since ScheduleCustom catches and logs standard
    // exceptions itself; there is no second try in the same run.
    isOnceDone = true;
}

void DailyNotification::ScheduleCustom() {
    try {
        // 24 hours become 86400.0, once added to the local time and once passed alone. The 3600.0
        // makes this a double product, so a large Hours cannot overflow int.
        engine::Platform::Notification n{
            NotificationID, channelID, TitleText, MessageText, engine::Clock::LocalNow() + Hours * 3600.0,
            Hours * 3600.0};
        engine::Platform::Get().ScheduleNotification(n);
        Log("Notification: Scheduled Success.");
    } catch (const std::exception& e) {
        Log(std::string("Notification: Exception in Creating...") + e.what());
    }
}

void DailyNotification::Fields(engine::FieldVisitor& v) {
    v.Field("channelID", channelID);
    v.Field("channelName", channelName);
    v.Field("NotificationID", NotificationID);
    v.Field("Hours", Hours);
    v.Field("TitleText", TitleText);
    v.Field("MessageText", MessageText);
}

void DailyNotification::StaticFields(engine::FieldVisitor& v) {
    v.Field("isOnceDone", isOnceDone);
}

// Lets a new component schedule again; one that has already been enabled is still held back by its
// own activatedOnce_.
void DailyNotification::Reset() {
    isOnceDone = false;
}

ENGINE_REGISTER_COMPONENT(DailyNotification);
static engine::StaticReset dailyNotificationReset("DailyNotification", &DailyNotification::Reset);

}  // namespace lotbreak
