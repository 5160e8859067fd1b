/*
 * Keeps log lines in a process-wide list and hands each new one to the sink, if one is set. The
 * level helpers all go through Write, which trims the list, appends and then calls the sink.
 * Lines, Contains and Clear work on the same list.
 */
#include "engine/Log.h"

#include "engine/ProcessState.h"

namespace engine {
namespace {
// Built on first use, so code that logs during static initialisation finds a ready list.
std::vector<LogLine>& Store() {
    static std::vector<LogLine> lines;
    return lines;
}
std::function<void(const LogLine&)>& Sink() {
    static std::function<void(const LogLine&)> sink;
    return sink;
}
// The in-memory log is capped so a long window session cannot grow without bound.
constexpr size_t kMaxLines = 100000;
}  // namespace

void Log::Debug(const std::string& text) {
    Write(LogLevel::Debug, text);
}
void Log::Info(const std::string& text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(const std::string& text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(const std::string& text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, const std::string& text) {
    auto& lines = Store();
    // At 100000 lines the oldest 50000 go in one erase, so the costly shift of the rest happens
    // rarely.
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.push_back({level, text});
    // The line is stored first, so a sink that reads Lines() already finds it there.
    if (Sink()) Sink()(lines.back());
}

const std::vector<LogLine>& Log::Lines() {
    return Store();
}

bool Log::Contains(const std::string& substring) {
    for (const auto& line : Store())
        if (line.text.find(substring) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    // The sink stays set.
    Store().clear();
}
const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        default:
            return "debug";
    }
}

// Matching is case-sensitive; on an unknown name out keeps its value.
bool Log::ParseLevel(const std::string& name, LogLevel& out) {
    if (name == "debug")
        out = LogLevel::Debug;
    else if (name == "info")
        out = LogLevel::Info;
    else if (name == "warn" || name == "warning")
        out = LogLevel::Warning;
    else if (name == "error")
        out = LogLevel::Error;
    else
        return false;
    return true;
}

void Log::SetSink(std::function<void(const LogLine&)> sink) {
    Sink() = std::move(sink);
}

static StaticReset logReset("Log", [] { Log::Clear(); });

}  // namespace engine
