/*
 * Resolves a dotted script path to a JSON value. Read answers the single-word paths first, then
 * splits the path and picks a source by its first segment: an object for "@", a built-in root, a
 * root registered with ScriptHooks, or a registered class. List, platform, class and component
 * values then pass through Descend, which consumes the remaining segments one at a time. A failure
 * returns false with a message in error, and the output may by then hold a partly resolved value,
 * so callers must check the result before using it.
 */
#include "apps/sim/PathReader.h"

#include <map>

#include "apps/sim/PlatformReader.h"
#include "apps/sim/PrefsReader.h"
#include "apps/sim/StateDump.h"
#include "apps/sim/ValueText.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectPath.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/ScriptHooks.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace lotbreak {
namespace {
// Roots that another part of the game provides once it is built.
const std::map<std::string, std::string>& PendingRoots() {
    // Consulted only after the registered roots and classes, so an entry stops mattering once its
    // root is registered.
    static const std::map<std::string, std::string> roots{
        {"events", "the analytics stand-in"},
        {"ads", "the ad stand-ins and the services facade"},
        {"dialogue", "the dialogue box (DialogueManager)"},
    };
    return roots;
}

// Builds the "a, b, c" list that error messages offer as valid names, or "none" for an empty
// object.
std::string KeysOf(const nlohmann::json& object) {
    std::string out;
    for (auto it = object.begin(); it != object.end(); ++it) out += (out.empty() ? "" : ", ") + it.key();
    return out.empty() ? "none" : out;
}

// Returning false lets a caller set the message and leave in one statement.
bool Fail(std::string& error, const std::string& message) {
    error = message;
    return false;
}

// The object's own values (as opposed to its components').
bool ObjectProperty(engine::GameObject& object, const std::string& what, nlohmann::json& out) {
    // False means only that the name is not one of these, and the caller then looks for a
    // component. A component sharing one of these names is therefore hidden in a two-segment path.
    if (what == "active")
        out = object.activeInHierarchy();
    else if (what == "activeSelf")
        out = object.activeSelf();
    else if (what == "tag")
        out = object.tag;
    else if (what == "layer")
        out = object.layer;
    else if (what == "path")
        out = object.Path();
    else
        return false;
    return true;
}

// Maps a component letter or a decimal number to a list index: "y" and "g" give 1, "12" gives 12,
// and anything else gives -1.
int VectorIndex(const std::string& s) {
    static const std::map<std::string, int> names{{"x", 0}, {"y", 1}, {"z", 2}, {"w", 3},
                                                  {"r", 0}, {"g", 1}, {"b", 2}, {"a", 3}};
    auto it = names.find(s);
    if (it != names.end()) return it->second;
    // Six digits at most keep std::stoi within int range, so it cannot throw here.
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(s);
}
}  // namespace

// Empty parts are kept: "a..b" gives "a", "" and "b", which lets Read reject the path as
// malformed.
std::vector<std::string> PathReader::Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        // For the last part dot is npos, and the resulting huge length makes substr take the rest
        // of the string.
        parts.push_back(path.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

// Only the whole log needs this. A path such as log.last yields a single text, which "has"
// searches by substring anyway.
bool PathReader::MatchesSubstrings(const std::string& path) {
    return path == "log";
}

// Narrows value in place, one segment per step, so after a failure it holds the last value
// reached. With from equal to the number of segments it changes nothing and succeeds.
bool PathReader::Descend(nlohmann::json& value, const std::vector<std::string>& segments, size_t from,
                         const std::string& path, std::string& error) {
    for (size_t i = from; i < segments.size(); ++i) {
        const std::string& seg = segments[i];
        // Tested before object keys, so a key named "count" is hidden by the object's size.
        if ((value.is_array() || value.is_object()) && seg == "count") {
            value = value.size();
        } else if (value.is_array() && seg == "last") {
            // The last element of an empty list reads as null and not as an error, unlike an index
            // past the end. The explicit json copy detaches the element before its parent is
            // overwritten.
            value = value.empty() ? nlohmann::json(nullptr) : nlohmann::json(value.back());
        } else if (value.is_array() && VectorIndex(seg) >= 0) {
            const size_t index = static_cast<size_t>(VectorIndex(seg));
            // Valid indices of a three-element list are 0 to 2, so .3 and .w both fail here.
            if (index >= value.size())
                return Fail(error, path + ": ." + seg + " is past the end of " + ValueText::Format(value));
            value = nlohmann::json(value[index]);
        } else if (value.is_object() && value.contains(seg)) {
            value = nlohmann::json(value[seg]);
        } else {
            return Fail(error, path + ": cannot take ." + seg + " of " + ValueText::Format(value));
        }
    }
    return true;
}

// The order of the tests sets precedence: built-in roots hide registered ones, and registered
// roots hide classes of the same name.
bool PathReader::Read(const std::string& path, nlohmann::json& out, std::string& error) {
    if (path.empty()) return Fail(error, "expected a path");
    // This and the next two tests compare the whole path, so nothing can be appended to these
    // values.
    if (path == "scene") {
        out = engine::SceneManager::activeSceneName();
        return true;
    }
    if (path == "clock") {
        out = engine::Clock::Format(engine::Clock::LocalNow());
        return true;
    }
    if (path == "frame") {
        out = engine::Time::frameCount;
        return true;
    }
    const std::vector<std::string> segments = Split(path);
    // Rejecting empty segments and a bare "@" here means the readers below get a non-empty root,
    // object name and field.
    for (const auto& seg : segments)
        if (seg.empty() || seg == "@") return Fail(error, "malformed path \"" + path + "\"");
    if (path[0] == '@') return ReadObject(segments, path, out, error);
    const std::string& root = segments[0];
    if (root == "prefs") {
        if (segments.size() == 1) {
            out = nlohmann::json::object();
            for (const auto& key : engine::SettingsStore::Current().Keys()) out[key] = PrefsReader::Read(key);
        } else {
            // Skips the six characters of "prefs." and takes all the rest as the key, so prefs.a.b
            // reads the key "a.b". No segments are left to descend into, and an absent key
            // succeeds with null.
            out = PrefsReader::Read(path.substr(6));
        }
        return true;
    }
    if (root == "log" || root == "sounds") {
        out = nlohmann::json::array();
        if (root == "log")
            for (const auto& line : engine::Log::Lines()) out.push_back(line.text);
        else
            for (const auto& clip : engine::Audio::Played()) out.push_back(clip);
        return Descend(out, segments, 1, path, error);
    }
    if (root == "platform") {
        out = PlatformReader::State();
        return Descend(out, segments, 1, path, error);
    }
    // A registered reader receives the full path, including its root, and handles any trailing
    // segments itself. The generic message fills in when it fails without giving one.
    if (const auto* reader = engine::ScriptHooks::FindPath(root)) {
        if ((*reader)(path, out, error)) return true;
        if (error.empty()) error = "cannot read " + path;
        return false;
    }
    if (engine::TypeRegistry::Find(root)) return ReadClass(segments, path, out, error);
    auto pending = PendingRoots().find(root);
    if (pending != PendingRoots().end())
        return Fail(error, path + ": " + pending->second + " is not built yet");
    return Fail(error, "unknown path \"" + path + "\" (no class, object or value named \"" + root + "\")");
}

// Looks for the field among the statics first, then as Instance, then on the live instance. Read
// has already found the class in the registry, so info is not null here.
bool PathReader::ReadClass(const std::vector<std::string>& segments, const std::string& path,
                           nlohmann::json& out, std::string& error) {
    const std::string& cls = segments[0];
    const engine::TypeInfo* info = engine::TypeRegistry::Find(cls);
    if (segments.size() < 2) return Fail(error, path + ": expected " + cls + ".FIELD");
    const std::string& field = segments[1];
    const nlohmann::json statics = StateDump::Statics(cls);
    if (statics.contains(field)) {
        out = statics[field];
        return Descend(out, segments, 2, path, error);
    }
    // Null covers two cases, a class without an instance accessor and an accessor with nothing
    // live to return. The messages below tell them apart.
    engine::Component* live = info->instance ? info->instance() : nullptr;
    // Instance reads as the name of its game object, or null when none is live, so a script can
    // test for absence without an error.
    if (info->instance && (field == "Instance" || field == "instance")) {
        out = live && live->gameObject() ? nlohmann::json(live->gameObject()->name) : nlohmann::json(nullptr);
        return Descend(out, segments, 2, path, error);
    }
    if (!live) {
        if (!info->instance)
            return Fail(error, path + ": " + cls + " has no static field \"" + field +
                                   "\" (statics: " + KeysOf(statics) + ") and no Instance");
        return Fail(error, path + ": " + cls + " has no static field \"" + field + "\" and no live Instance");
    }
    const nlohmann::json fields = StateDump::ComponentFields(*live);
    if (!fields.contains(field))
        return Fail(error, path + ": " + cls + " has no field \"" + field + "\" (fields: " + KeysOf(fields) +
                               "; statics: " + KeysOf(statics) + ")");
    out = fields[field];
    return Descend(out, segments, 2, path, error);
}

// Handles @Name, @Name.property, @Name.Component and @Name.Component.Field. Because the path is
// split at dots, an object name ends at the first one.
bool PathReader::ReadObject(const std::vector<std::string>& segments, const std::string& path,
                            nlohmann::json& out, std::string& error) {
    const std::string name = segments[0].substr(1);
    std::string missing;
    engine::GameObject* object = engine::ObjectPath::Find(name, missing);
    // Answered before the missing-object error, since a script must be able to ask this about an
    // object that is not there.
    if (segments.size() == 2 && segments[1] == "exists") {
        out = object != nullptr;
        return true;
    }
    if (!object) return Fail(error, path + ": " + missing);
    if (segments.size() == 1) {
        out = StateDump::Object(*object);
        return true;
    }
    const std::string& what = segments[1];
    // Own values apply only to a path of exactly two segments; with more, the second segment must
    // name a component.
    if (segments.size() == 2 && ObjectProperty(*object, what, out)) return true;
    engine::Component* component = object->GetComponentByName(what);
    if (!component) {
        std::string names;
        // Destroyed components can still be listed on the object, so they are left out of the
        // message.
        for (engine::Component* c : object->components())
            if (!c->isDestroyed()) names += (names.empty() ? "" : ", ") + c->TypeName();
        return Fail(error, path + ": \"" + name + "\" has no component " + what + " (it has " + names +
                               "; an object itself has active, activeSelf, tag, layer, path, exists)");
    }
    nlohmann::json fields = StateDump::ComponentFields(*component);
    // Added only when the component's dump has no field of that name, so its own value wins.
    if (!fields.contains("enabled")) fields["enabled"] = component->enabled();
    if (auto* t = dynamic_cast<engine::Transform*>(component)) {
        const engine::Vec3 p = t->position();
        // Stored as a list so that Descend can take .x, .y or .z of it.
        fields["worldPosition"] = {p.x, p.y, p.z};
    }
    if (segments.size() == 2) {
        out = fields;
        return true;
    }
    const std::string& field = segments[2];
    if (!fields.contains(field))
        return Fail(error, path + ": " + what + " on \"" + name + "\" has no field \"" + field +
                               "\" (fields: " + KeysOf(fields) + ")");
    out = fields[field];
    // Three segments, the object, component and field, are already used up, so descending starts
    // at index 3.
    return Descend(out, segments, 3, path, error);
}

}  // namespace lotbreak
