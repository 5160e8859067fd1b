/*
 * Keeps the handlers that subsystems register by name and hands them to whoever looks them up or
 * runs them. Registering a name again replaces its handler. The tables sit in a function-local
 * static, so registration also works during static initialisation.
 */
#include "engine/ScriptHooks.h"

#include <map>

namespace engine {
namespace {
struct Hooks {
    std::map<std::string, ScriptHooks::Command> commands;
    std::map<std::string, ScriptHooks::PathReader> paths;
    // A vector, not a map, so handlers run in the order they were first registered; replacing one
    // keeps its place.
    std::vector<std::pair<std::string, std::function<void(bool)>>> resets;
    std::map<std::string, ScriptHooks::ScreenCover> covers;
};
Hooks& H() {
    static Hooks h;
    return h;
}
}  // namespace

void ScriptHooks::RegisterCommand(const std::string& name, Command command) {
    H().commands[name] = std::move(command);
}

const ScriptHooks::Command* ScriptHooks::FindCommand(const std::string& name) {
    auto it = H().commands.find(name);
    return it == H().commands.end() ? nullptr : &it->second;
}

void ScriptHooks::RegisterPath(const std::string& root, PathReader reader) {
    H().paths[root] = std::move(reader);
}

const ScriptHooks::PathReader* ScriptHooks::FindPath(const std::string& root) {
    auto it = H().paths.find(root);
    return it == H().paths.end() ? nullptr : &it->second;
}

void ScriptHooks::RegisterScreenCover(const std::string& name, ScreenCover cover) {
    H().covers[name] = std::move(cover);
}

std::string ScriptHooks::ScreenCoveredBy() {
    // Covers are asked in name order, and the first that answers with text ends the search.
    for (auto& [name, cover] : H().covers)
        if (std::string what = cover(); !what.empty()) return what;
    return "";
}

void ScriptHooks::RegisterResetHandler(const std::string& name, std::function<void(bool)> fn) {
    for (auto& r : H().resets)
        if (r.first == name) {
            r.second = std::move(fn);
            return;
        }
    H().resets.emplace_back(name, std::move(fn));
}

void ScriptHooks::RunResetHandlers(bool fullReset) {
    // A handler must not register a new one here, as growing the vector would break this loop.
    for (auto& r : H().resets) r.second(fullReset);
}

}  // namespace engine
