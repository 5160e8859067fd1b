#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Developer log: lines are kept in memory (the runner's `log` path reads them) and passed to an
// optional sink that front ends use to print them.
class Log {
  public:
    static void Debug(const std::string& text);
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    static const std::vector<LogLine>& Lines();
    static bool Contains(const std::string& substring);
    static void Clear();
    static void SetSink(std::function<void(const LogLine&)> sink);
    // "debug", "info", "warning" or "error", as front ends print a line's level.
    static const char* LevelName(LogLevel level);
    // Reads a threshold as a command line gives it: debug, info, warn (or warning), error.
    static bool ParseLevel(const std::string& name, LogLevel& out);
};

}  // namespace engine
