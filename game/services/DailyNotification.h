#pragma once
#include <string>

#include "engine/Component.h"

namespace lotbreak {

// The daily reminder: once per app run, replaces the pending reminder with one due Hours hours
// from now, repeating every Hours hours. Hours, title and text are app settings.
class DailyNotification : public engine::Component {
  public:
    static inline bool isOnceDone = false;
    std::string channelID = "DailyNotification";
    std::string channelName = "DailyNotificationCH";
    int NotificationID = 1234;
    int Hours = 24;
    std::string TitleText;
    std::string MessageText;

    void OnEnable() override;
    void Fields(engine::FieldVisitor& v) override;

    void ScheduleCustom();

    static void StaticFields(engine::FieldVisitor& v);
    static void Reset();

  private:
    void LoadSettings();
    bool activatedOnce_ = false;
};

}  // namespace lotbreak
