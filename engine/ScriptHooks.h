#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Extension points of the scenario runner: subsystems register the commands and paths they own
// (e.g. `ads fill off`, the `events` path) without the runner knowing them.
class ScriptHooks {
  public:
    // args are the words after the command name (quoted strings already unquoted). Returns false with
    // `error` set on a malformed line.
    using Command = std::function<bool(const std::vector<std::string>& args, std::string& error)>;
    // `path` is the whole path (e.g. "events.count.Level_Start"). Returns false with `error` set when
    // the path is not known to the provider.
    using PathReader = std::function<bool(const std::string& path, nlohmann::json& out, std::string& error)>;

    static void RegisterCommand(const std::string& name, Command command);
    static const Command* FindCommand(const std::string& name);
    // A path provider for paths equal to `root` or starting with "root.".
    static void RegisterPath(const std::string& root, PathReader reader);
    static const PathReader* FindPath(const std::string& root);
    // Runs on `reset` (after the process state reset) and on `restart`, for providers that keep state
    // across a relaunch differently from a fresh start.
    // Something on screen that takes every tap before the game sees it (a full-screen ad): answers
    // a description of it, or "" when it is not there. The runner refuses `tap` and `click` then.
    using ScreenCover = std::function<std::string()>;
    static void RegisterScreenCover(const std::string& name, ScreenCover cover);
    static std::string ScreenCoveredBy();
    static void RegisterResetHandler(const std::string& name, std::function<void(bool fullReset)> fn);
    static void RunResetHandlers(bool fullReset);
};

}  // namespace engine
