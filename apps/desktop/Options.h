#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lotbreak {

// The window's command line.
struct Options {
    std::string save;     // settings store file (empty: the default path)
    std::string content;  // content folder (empty: the built-in one)
    std::optional<uint64_t> seed;
    std::string remote;  // remote-config file served by the stand-in
    bool offline = false;
    std::optional<bool> adsFill;
    bool dev = false;
    std::string script;
    std::string screenshot;
    int frames = 0;
    int width = 540, height = 960;
    bool help = false;

    // False with `error` set on a bad command line.
    static bool Parse(const std::vector<std::string>& args, Options& out, std::string& error);
    static const char* Usage();
};

}  // namespace lotbreak
