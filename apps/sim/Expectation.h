#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace lotbreak {

// The comparison of an `expect` line.
class Expectation {
  public:
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Near, Has };

    static bool ParseOp(const std::string& text, Op& op);
    // Whether `expected` suits the operator (numbers for ordering and ~=); false with `error` otherwise.
    static bool CheckExpected(Op op, const nlohmann::json& expected, std::string& error);
    // `substrings`: `has` matches a substring of a text element (the log).
    static bool Holds(Op op, const nlohmann::json& actual, const nlohmann::json& expected, bool substrings);
    // Equality of script values: numbers by value (an integer equals the same float), lists element-wise.
    static bool Same(const nlohmann::json& a, const nlohmann::json& b);

    static constexpr double kNearTolerance = 1e-3;
};

}  // namespace lotbreak
