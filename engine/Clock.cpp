/*
 * Supplies local and UTC time from either the system or a settable test clock, and converts
 * seconds to and from calendar fields and text. One static ClockState selects the source: SetTest,
 * Move and Reset switch to the test clock, UseSystem switches back. The conversions go through day
 * counts and use no time zone, so local seconds give local dates.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/ProcessState.h"
#include "engine/Time.h"

namespace engine {
namespace {
struct ClockState {
    bool test = false;
    double testBase = 0;   // local seconds at testSetAt
    double testSetAt = 0;  // unscaled game time when set
    double offset = 0;     // local - utc
};
ClockState& C() {
    static ClockState s;
    return s;
}

// Days from civil date (Howard Hinnant's algorithm), proleptic Gregorian.
int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969,
    // era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down and keep
    // yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy =
        (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. The last term keeps the era's final day, doe
    // 146096, in year 399 instead of 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March = 0, so 10 and 11 are January and February, which belong to the next
    // civil year.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

double SystemUtc() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double SystemOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<double>(local.tm_gmtoff);
}
}  // namespace

double Clock::UtcNow() {
    // Takes off the same kind of offset that LocalNow includes: the stored one for a test clock,
    // the system's otherwise.
    return LocalNow() - (C().test ? C().offset : SystemOffset());
}

double Clock::LocalNow() {
    const ClockState& s = C();
    if (s.test) return s.testBase + (Time::unscaledTime - s.testSetAt);
    return SystemUtc() + SystemOffset();
}

void Clock::SetTest(double localSeconds, double utcOffsetSeconds) {
    ClockState& s = C();
    s.test = true;
    s.testBase = localSeconds;
    s.testSetAt = Time::unscaledTime;
    s.offset = utcOffsetSeconds;
}

void Clock::Move(double seconds) {
    // Moving the system clock first freezes its present reading into a test clock, which from then
    // on follows game time.
    if (!C().test) SetTest(LocalNow(), SystemOffset());
    C().testBase += seconds;
}

void Clock::UseSystem() {
    C() = ClockState{};
}
bool Clock::isTest() {
    return C().test;
}

DateTime Clock::ToDateTime(double seconds) {
    int64_t whole = static_cast<int64_t>(std::floor(seconds));
    // Rounds down for negative seconds too: -1 gives day -1 and rest 86399, which is
    // 1969-12-31T23:59:59.
    int64_t days = whole >= 0 ? whole / 86400 : -((-whole + 86399) / 86400);
    int64_t rest = whole - days * 86400;
    DateTime dt;
    CivilFromDays(days, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(rest / 3600);
    dt.minute = static_cast<int>((rest % 3600) / 60);
    dt.second = static_cast<int>(rest % 60);
    return dt;
}

double Clock::FromDateTime(const DateTime& dt) {
    return static_cast<double>(DaysFromCivil(dt.year, dt.month, dt.day) * 86400 + dt.hour * 3600 +
                               dt.minute * 60 + dt.second);
}

bool Clock::Parse(const std::string& text, double& seconds) {
    DateTime dt;
    char tail = 0;
    // The final %c catches trailing text: a "Z" after the seconds makes the count 7, and the text
    // is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &dt.year, &dt.month, &dt.day, &dt.hour,
                    &dt.minute, &dt.second, &tail) != 6)
        return false;
    // Second 60 is accepted for leap seconds and counts as the first second of the next minute.
    if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > 31 || dt.hour > 23 || dt.minute > 59 ||
        dt.second > 60)
        return false;
    seconds = FromDateTime(dt);
    return true;
}

std::string Clock::Format(double seconds) {
    DateTime dt = ToDateTime(seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", dt.year, dt.month, dt.day, dt.hour,
                  dt.minute, dt.second);
    return buf;
}

int64_t Clock::DayNumber(double seconds) {
    return static_cast<int64_t>(std::floor(seconds / 86400.0));
}

void Clock::Reset() {
    // A fresh process in tests and the runner starts on the fixed test moment 2026-01-01T12:00:00.
    double t = 0;
    Parse("2026-01-01T12:00:00", t);
    SetTest(t, 0);
}

}  // namespace engine
