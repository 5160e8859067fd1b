#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Calendar fields of a moment.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The device clock: local time and UTC, as seconds since 1970-01-01T00:00:00 (local seconds are
// shifted by the local offset, so calendar arithmetic on them gives the local date). A test clock
// can be set; it then advances with the game's unscaled time.
class Clock {
  public:
    static double UtcNow();
    static double LocalNow();
    static void SetTest(double localSeconds, double utcOffsetSeconds = 0);
    static void Move(double seconds);
    static void UseSystem();
    static bool isTest();

    static DateTime ToDateTime(double seconds);
    static double FromDateTime(const DateTime& dt);
    // "YYYY-MM-DDTHH:MM:SS"; false when the text is not such a moment.
    static bool Parse(const std::string& text, double& seconds);
    static std::string Format(double seconds);
    // Days since 1970-01-01 of a local moment (for "one per calendar date" rules).
    static int64_t DayNumber(double seconds);
    static void Reset();
};

}  // namespace engine
