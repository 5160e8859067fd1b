#pragma once
#include <optional>
#include <string>

#include "engine/JsonFields.h"

namespace lotbreak {

// Reaches a field or method of another game class by its registered name, so that remote values
// can be written into classes that this layer does not link against by type (the board's crash
// limits, the memory monitor, the review manager). A static of the class is used first, else a
// field of its live Instance; an absent class or object reads as nothing and ignores writes.
class ReflectedField {
  public:
    static std::optional<engine::Json> Read(const std::string& type, const std::string& field);
    // False when the class, object or field is absent or the value does not fit the field.
    static bool Write(const std::string& type, const std::string& field, const engine::Json& value);
    // Calls a button-callable method of the class's live Instance; false when there is none.
    static bool CallMethod(const std::string& type, const std::string& method);
};

}  // namespace lotbreak
