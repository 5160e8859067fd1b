#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;

    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(int64_t{v}) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;  // in the order sent; a name may repeat
    double time = 0;                             // Scheduler::Now() when sent
};

// Stand-in of Firebase Analytics. Events are recorded in memory, in order (the runner's `events`
// path), and, once an output file is set (the window does), appended to it as JSON lines:
// {"name":"SDKInfo","params":[["Version","..."]],"time":1.5}.
// The records belong to the outside world: a relaunch keeps them (see StandIns). Events after a
// dependency check that answered unavailable are dropped, as the real service cannot send them.
// Names that the real service would refuse (not 1-40 letters, digits and underscores starting with
// a letter) are recorded with a warning in the log, so the fault shows without losing the event.
class FirebaseAnalytics {
  public:
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

    static const std::vector<AnalyticsEvent>& Events();
    static std::vector<std::string> EventNames();
    static int Count(const std::string& name);
    static void ClearEvents();
    static void RestoreEvents(std::vector<AnalyticsEvent> events);

    // "" stops writing. A file that cannot be written is reported once and play goes on.
    static void SetOutputFile(const std::string& path);
    static std::string OutputFile();
    // $XDG_STATE_HOME/lotbreak/analytics.jsonl (or ~/.local/state/lotbreak/analytics.jsonl); "" when
    // neither is known.
    static std::string DefaultOutputFile();

    static bool IsValidName(const std::string& name);
};

}  // namespace sdk
