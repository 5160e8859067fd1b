#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace lotbreak {

// Reads a stored setting whatever its type.
class PrefsReader {
  public:
    // The stored integer, float or text; null when the key is absent.
    static nlohmann::json Read(const std::string& key);
};

}  // namespace lotbreak
