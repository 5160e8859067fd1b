/*
 * Keeps a table of callable methods per class and runs them with JSON arguments. Constructing a
 * ScriptMethods object fills the table for its class; Call then finds the method, checks the
 * number and types of the arguments, and only then invokes it. The stored callables convert
 * arguments without checks of their own, so they rely on Call having done this.
 */
#include "engine/ScriptMethods.h"

#include <cstdint>

namespace engine {
namespace {
// A function-local static, so it exists before the first registration, whichever source file's
// static objects are built first.
std::map<std::string, std::map<std::string, ScriptMethods::Method>>& Classes() {
    static std::map<std::string, std::map<std::string, ScriptMethods::Method>> classes;
    return classes;
}

// An Int must also be within range: 2147483648 is refused as Int but accepted as Long. Float takes
// whole numbers too, so 3 fits, while Bool takes no 0 or 1.
bool Fits(ScriptMethods::ArgType type, const nlohmann::json& value) {
    switch (type) {
        case ScriptMethods::ArgType::Int:
            return value.is_number_integer() && value.get<int64_t>() >= INT32_MIN &&
                   value.get<int64_t>() <= INT32_MAX;
        case ScriptMethods::ArgType::Long:
            return value.is_number_integer();
        case ScriptMethods::ArgType::Float:
            return value.is_number();
        case ScriptMethods::ArgType::Bool:
            return value.is_boolean();
        default:
            return value.is_string();
    }
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}
}  // namespace

ScriptMethods::ScriptMethods(const char* cls, void (*describe)(Table&)) {
    // Indexing creates the entry, so a class counts as known even if `describe` adds nothing, and
    // a second registration adds to the same table.
    Table table(Classes()[cls]);
    describe(table);
}

bool ScriptMethods::HasClass(const std::string& cls) {
    return Classes().count(cls) > 0;
}

// The pointer leads into the table itself, so adding the same method name again changes what it
// points to.
const ScriptMethods::Method* ScriptMethods::Find(const std::string& cls, const std::string& method) {
    auto c = Classes().find(cls);
    if (c == Classes().end()) return nullptr;
    auto m = c->second.find(method);
    return m == c->second.end() ? nullptr : &m->second;
}

std::vector<std::string> ScriptMethods::MethodNames(const std::string& cls) {
    std::vector<std::string> names;
    auto c = Classes().find(cls);
    if (c != Classes().end())
        for (const auto& [name, method] : c->second) names.push_back(name);
    return names;
}

const char* ScriptMethods::TypeName(ArgType type) {
    switch (type) {
        case ArgType::Int:
            return "a 32-bit integer";
        case ArgType::Long:
            return "an integer";
        case ArgType::Float:
            return "a number";
        case ArgType::Bool:
            return "true or false";
        default:
            return "a \"string\"";
    }
}

bool ScriptMethods::Call(const std::string& cls, const std::string& method, const std::vector<Json>& args,
                         Json& result, std::string& error) {
    if (!HasClass(cls)) {
        std::vector<std::string> classes;
        for (const auto& [name, methods] : Classes()) classes.push_back(name);
        error = "no class \"" + cls + "\" offers methods to scripts (classes: " + Joined(classes) + ")";
        return false;
    }
    const Method* m = Find(cls, method);
    if (!m) {
        error = cls + " has no script method \"" + method + "\" (methods: " + Joined(MethodNames(cls)) + ")";
        return false;
    }
    // The count is checked before the types, because the loop below indexes `params` by argument
    // position.
    if (args.size() != m->params.size()) {
        error = "takes " + std::to_string(m->params.size()) + " argument" +
                (m->params.size() == 1 ? "" : "s") + ", got " + std::to_string(args.size());
        return false;
    }
    for (size_t i = 0; i < args.size(); ++i)
        if (!Fits(m->params[i], args[i])) {
            // Positions are counted from 1: a string given first to an Int parameter reads
            // "argument 1 must be a 32-bit integer, got" and then the value as JSON.
            error = "argument " + std::to_string(i + 1) + " must be " + TypeName(m->params[i]) + ", got " +
                    args[i].dump();
            return false;
        }
    return m->invoke(args, result, error);
}

}  // namespace engine
