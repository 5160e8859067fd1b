/*
 * Turns the operator of an expect line into an Op and decides whether two JSON values satisfy it.
 * ParseOp and CheckExpected cover the script's side, the operator text and the operand's type,
 * while Holds does the comparison. Equality goes to Same and membership to Contains; ordering and
 * near tests compare doubles. A type mismatch makes those tests false instead of throwing.
 */
#include "apps/sim/Expectation.h"

#include <cmath>
#include <map>

#include "apps/sim/ValueText.h"

namespace lotbreak {
namespace {
// get<double> throws on a non-number, so callers check is_number on both operands first. Both
// sides take this same conversion before they are compared.
double Number(const nlohmann::json& v) {
    return ValueText::ShortestFloat(v.get<double>());
}

// What "has" means depends on the actual value: a substring of a text, an element of a list, or a
// key of an object. Numbers, booleans and null contain nothing.
bool Contains(const nlohmann::json& actual, const nlohmann::json& expected, bool substrings) {
    if (actual.is_string())
        return expected.is_string() &&
               actual.get<std::string>().find(expected.get<std::string>()) != std::string::npos;
    if (actual.is_array()) {
        for (const auto& element : actual) {
            // With substrings set, "won" matches the element "level 3 won"; without it the whole
            // element must be equal. Pairs that are not both text still go through Same.
            if (substrings && element.is_string() && expected.is_string()) {
                if (element.get<std::string>().find(expected.get<std::string>()) != std::string::npos)
                    return true;
            } else if (Expectation::Same(element, expected)) {
                return true;
            }
        }
        return false;
    }
    if (actual.is_object()) return expected.is_string() && actual.contains(expected.get<std::string>());
    return false;
}
}  // namespace

bool Expectation::ParseOp(const std::string& text, Op& op) {
    static const std::map<std::string, Op> ops{
        {"==", Op::Equal},  {"!=", Op::NotEqual},     {"<", Op::Less},  {"<=", Op::LessEqual},
        {">", Op::Greater}, {">=", Op::GreaterEqual}, {"~=", Op::Near}, {"has", Op::Has}};
    auto it = ops.find(text);
    if (it == ops.end()) return false;
    op = it->second;
    return true;
}

bool Expectation::CheckExpected(Op op, const nlohmann::json& expected, std::string& error) {
    const bool ordering =
        op == Op::Less || op == Op::LessEqual || op == Op::Greater || op == Op::GreaterEqual;
    // The other operators accept an operand of any type, since a list may hold any value.
    if ((ordering || op == Op::Near) && !expected.is_number()) {
        error = "this comparison needs a number, got " + ValueText::Format(expected);
        return false;
    }
    return true;
}

bool Expectation::Same(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) {
        // One float operand is enough to compare as doubles, so 3 equals 3.0.
        if (a.is_number_float() || b.is_number_float()) return Number(a) == Number(b);
        if (a.is_number_unsigned() || b.is_number_unsigned()) {
            // Compare through the sign so an unsigned frame count equals a small integer literal.
            if (a.is_number_integer() && !a.is_number_unsigned() && a.get<int64_t>() < 0) return false;
            // is_number_integer is also true for unsigned values, hence the second test. Without
            // the sign checks, -1 would convert to 18446744073709551615 and equal that number.
            if (b.is_number_integer() && !b.is_number_unsigned() && b.get<int64_t>() < 0) return false;
            return a.get<uint64_t>() == b.get<uint64_t>();
        }
        return a.get<int64_t>() == b.get<int64_t>();
    }
    // Recursing keeps the numeric rule inside lists, so [1, 2] equals [1.0, 2.0]. Objects use the
    // library's own equality below.
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

bool Expectation::Holds(Op op, const nlohmann::json& actual, const nlohmann::json& expected,
                        bool substrings) {
    switch (op) {
        case Op::Equal:
            return Same(actual, expected);
        case Op::NotEqual:
            return !Same(actual, expected);
        case Op::Has:
            return Contains(actual, expected, substrings);
        default:
            break;
    }
    // An actual value of null or text fails ordering and ~= here, while != has already returned
    // true for it.
    if (!actual.is_number() || !expected.is_number()) return false;
    const double a = Number(actual);
    const double e = Number(expected);
    switch (op) {
        case Op::Less:
            return a < e;
        case Op::LessEqual:
            return a <= e;
        case Op::Greater:
            return a > e;
        case Op::GreaterEqual:
            return a >= e;
        case Op::Near:
            return std::fabs(a - e) <= kNearTolerance;
        default:
            return false;
    }
}

}  // namespace lotbreak
