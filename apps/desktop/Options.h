#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace lotbreak {

// The window's command line.
struct Options {
    std::string save;     // settings store file (empty: the default path)
    std::string content;  // content folder (empty: the one beside the program)
    std::optional<uint64_t> seed;
    std::string remote;  // remote-config file served by the stand-in
    bool offline = false;
    std::optional<bool> adsFill;
    bool dev = false;
    std::string script;
    std::string screenshot;
    int frames = 0;
    std::optional<int> width, height;  // --size; otherwise the remembered or fitting size
    bool fullscreen = false;
    engine::LogLevel logLevel = engine::LogLevel::Warning;
    bool edit = false;     // --edit: the level editor instead of the game
    std::string editFile;  // the level it opens ("" for a blank lot)
    bool force = false;    // the editor may overwrite a shipped level

    // What a parse left to print instead of running: the help or the version (exit 0).
    std::string printAndExit;

    // False with `error` set on a bad command line (a usage error: exit 2).
    static bool Parse(const std::vector<std::string>& args, Options& out, std::string& error);
    static std::string Usage();
};

}  // namespace lotbreak
