/*
 * Turns JSON values into text in two passes: Normalized first copies the value with its
 * floating-point numbers shortened, then Write prints the copy recursively. The indent passed to
 * Write picks the layout, -1 for one line and 0 or more for the current depth in spaces.
 */
#include "apps/sim/ValueText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lotbreak {
namespace {
// Invalid UTF-8 in a string is written as the replacement character; the default handler would
// throw.
std::string Scalar(const nlohmann::json& v) {
    return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool IsFlat(const nlohmann::json& array) {
    for (const auto& e : array)
        if (e.is_structured()) return false;
    return true;
}

void NewLine(std::string& out, int indent) {
    out.push_back('\n');
    out.append(static_cast<size_t>(indent), ' ');
}

// indent < 0: one line. Lists of plain values stay on one line either way.
void Write(const nlohmann::json& v, int indent, std::string& out) {
    // With indent 0, {"a": [1, 2]} puts its key on a line of its own, indented by 2, but keeps [1,
    // 2] together. Empty containers print as {} or [].
    const bool multiline = indent >= 0 && !v.empty() && !(v.is_array() && IsFlat(v));
    // A negative indent is handed down unchanged, so nested values stay on the same line too.
    const int inner = indent < 0 ? -1 : indent + 2;
    if (v.is_structured()) {
        out.push_back(v.is_object() ? '{' : '[');
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out.append(multiline ? "," : ", ");
            if (multiline) NewLine(out, inner);
            if (v.is_object()) {
                // Keys go through Scalar as well, which quotes and escapes them.
                out.append(Scalar(it.key()));
                out.append(": ");
            }
            Write(it.value(), inner, out);
            first = false;
        }
        if (multiline) NewLine(out, indent);
        out.push_back(v.is_object() ? '}' : ']');
    } else {
        out += Scalar(v);
    }
}
}  // namespace

double ValueText::ShortestFloat(double value) {
    // NaN and infinity pass through; the JSON library later writes them as null.
    if (!std::isfinite(value)) return value;
    if (value == 0) return 0.0;  // no "-0.0" in output
    const float f = static_cast<float>(value);
    // A genuine double (not a widened float) is shown as it is.
    if (static_cast<double>(f) != value) return value;
    char buf[64];
    // Nine significant digits are enough to restore any float, so the loop finds a match by then.
    // For 0.1f the first try, "0.1", already reads back as the same float, and the double 0.1 is
    // returned.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) return std::strtod(buf, nullptr);
    }
    return value;
}

nlohmann::json ValueText::Normalized(const nlohmann::json& value) {
    if (value.is_number_float()) return ShortestFloat(value.get<double>());
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& v : value) out.push_back(Normalized(v));
        return out;
    }
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = Normalized(it.value());
        return out;
    }
    // Integers, strings, booleans and null are copied unchanged.
    return value;
}

std::string ValueText::Format(const nlohmann::json& value) {
    std::string out;
    Write(Normalized(value), -1, out);
    return out;
}

std::string ValueText::FormatIndented(const nlohmann::json& value) {
    std::string out;
    Write(Normalized(value), 0, out);
    return out;
}

}  // namespace lotbreak
