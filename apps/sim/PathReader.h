#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lotbreak {

// Reads the values a script names: `scene`, `Class.F`, `@Name.active`, `@Name.Component.F`,
// `prefs.KEY`, `log`, `sounds`, `clock` (the local time), `frame` (frames run), and the roots that subsystems
// register (events, ads, dialogue...). A trailing `.x`/`.y`/`.z`/`.w`, `.N`, `.count` or `.last` reaches into
// a list or vector value.
class PathReader {
  public:
    // False with `error` set when the path cannot be read.
    static bool Read(const std::string& path, nlohmann::json& out, std::string& error);
    // Whether `has` on this path matches a substring of an element rather than a whole element.
    static bool MatchesSubstrings(const std::string& path);
    static std::vector<std::string> Split(const std::string& path);
    // Follows segments [from, end) into `value`.
    static bool Descend(nlohmann::json& value, const std::vector<std::string>& segments, size_t from,
                        const std::string& path, std::string& error);

  private:
    static bool ReadObject(const std::vector<std::string>& segments, const std::string& path,
                           nlohmann::json& out, std::string& error);
    static bool ReadClass(const std::vector<std::string>& segments, const std::string& path,
                          nlohmann::json& out, std::string& error);
};

}  // namespace lotbreak
