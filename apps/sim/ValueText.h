#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace lotbreak {

// How the runner shows values: JSON, with numbers that came from floats written as the shortest text
// that reads back as the same float (0.1 rather than 0.10000000149011612).
class ValueText {
  public:
    static nlohmann::json Normalized(const nlohmann::json& value);
    static double ShortestFloat(double value);
    // One line of JSON.
    static std::string Format(const nlohmann::json& value);
    // Indented JSON (for dumps).
    static std::string FormatIndented(const nlohmann::json& value);
};

}  // namespace lotbreak
