/*
 * Reads component fields from JSON, writes them back, and finds the objects that reference paths
 * name. A component shows its fields to a visitor: JsonReader changes those present in the content
 * and leaves the others at their current values, while JsonWriter stores each one in its result.
 * Faults are collected as messages and reading goes on. References are only noted while reading,
 * as PendingRef entries, because the objects they name may not exist yet; ResolveObjectPath does
 * the lookup from a path, a context object and the roots of the build.
 */
#include "engine/JsonFields.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {
namespace {
std::string Kind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

// The size is checked before anything is written, but a bad element leaves out partly filled, so
// callers use it only on true.
bool NumberArray(const Json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// "#FF8000" has (7 - 1) / 2 = 3 pairs, giving 255, 128, 0 and the preset alpha 255, so about (1,
// 0.502, 0, 1). Nine characters bring their own alpha. On failure c is untouched.
bool ParseHexColor(const std::string& s, Color& c) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        if (std::sscanf(s.c_str() + 1 + i * 2, "%2x", &v[i]) != 1) return false;
    }
    c = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}
}  // namespace

JsonReader::JsonReader(const Json& fields, std::string where, GameObject* context,
                       std::vector<PendingRef>* refs, std::vector<std::string>* errors)
    : fields_(fields), where_(std::move(where)), context_(context), refs_(refs), errors_(errors) {}

const Json* JsonReader::Get(const char* name) {
    if (!fields_.is_object() || fields_.empty()) return nullptr;
    auto it = fields_.find(std::string_view(name));  // no string built per lookup
    if (it == fields_.end()) return nullptr;
    // Marked as seen before its type is checked, so a field of the wrong kind is not reported as
    // unknown as well. Only the pointer is kept: the name must outlive the reader, as a literal
    // does.
    seen_.push_back(name);
    return &*it;
}

// With where_ "a.json/hero", a string found in a number field "speed" gives "a.json/hero/speed:
// expected a number, got a string".
void JsonReader::Fail(const char* name, const std::string& expected, const Json& got) {
    if (errors_) errors_->push_back(where_ + "/" + name + ": expected " + expected + ", got " + Kind(got));
}

// Meaningful only after the component has visited its fields, since a key nobody has asked for yet
// counts as unknown.
std::vector<std::string> JsonReader::UnknownFields() const {
    std::vector<std::string> out;
    if (!fields_.is_object()) return out;
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        const std::string& key = it.key();
        bool seen = std::any_of(seen_.begin(), seen_.end(), [&](const char* n) { return key == n; });
        if (!seen) out.push_back(key);
    }
    return out;
}

// Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2; true and false give 1 and 0.
void JsonReader::Field(const char* name, int& v) {
    if (const Json* j = Get(name)) {
        if (j->is_number())
            v = static_cast<int>(j->get<double>());
        else if (j->is_boolean())
            v = j->get<bool>() ? 1 : 0;
        else
            Fail(name, "an integer", *j);
    }
}
void JsonReader::Field(const char* name, int64_t& v) {
    if (const Json* j = Get(name)) {
        if (j->is_number())
            v = static_cast<int64_t>(j->get<double>());
        else
            Fail(name, "an integer", *j);
    }
}
void JsonReader::Field(const char* name, float& v) {
    if (const Json* j = Get(name)) {
        if (j->is_number())
            v = j->get<float>();
        else
            Fail(name, "a number", *j);
    }
}
void JsonReader::Field(const char* name, double& v) {
    if (const Json* j = Get(name)) {
        if (j->is_number())
            v = j->get<double>();
        else
            Fail(name, "a number", *j);
    }
}
void JsonReader::Field(const char* name, bool& v) {
    if (const Json* j = Get(name)) {
        if (j->is_boolean())
            v = j->get<bool>();
        else if (j->is_number())
            v = j->get<double>() != 0;
        else
            Fail(name, "true or false", *j);
    }
}
// An explicit null empties the string, whereas a missing field keeps its current value.
void JsonReader::Field(const char* name, std::string& v) {
    if (const Json* j = Get(name)) {
        if (j->is_string())
            v = j->get<std::string>();
        else if (j->is_null())
            v.clear();
        else
            Fail(name, "a string", *j);
    }
}
void JsonReader::Field(const char* name, Vec2& v) {
    if (const Json* j = Get(name)) {
        float f[2];
        if (NumberArray(*j, 2, f))
            v = Vec2(f[0], f[1]);
        else
            Fail(name, "an array of 2 numbers", *j);
    }
}
void JsonReader::Field(const char* name, Vec3& v) {
    if (const Json* j = Get(name)) {
        float f[3];
        if (NumberArray(*j, 3, f))
            v = Vec3(f[0], f[1], f[2]);
        else
            Fail(name, "an array of 3 numbers", *j);
    }
}
// Three numbers are Euler angles, the form JsonWriter writes; four go to the Quat constructor in
// the order given and are normalised, so they need not have unit length.
void JsonReader::Field(const char* name, Quat& v) {
    if (const Json* j = Get(name)) {
        float f[4];
        if (NumberArray(*j, 3, f))
            v = QuatFromEuler(Vec3(f[0], f[1], f[2]));
        else if (NumberArray(*j, 4, f))
            v = glm::normalize(Quat(f[0], f[1], f[2], f[3]));
        else
            Fail(name, "Euler angles in degrees [x, y, z]", *j);
    }
}
void JsonReader::Field(const char* name, Color& v) {
    if (const Json* j = Get(name)) {
        float f[4] = {1, 1, 1, 1};
        // The two lengths exclude each other, so j's size tells which one matched; three numbers
        // get alpha 1. In the string case ParseHexColor has already set v, hence the empty branch.
        if (NumberArray(*j, 4, f) || NumberArray(*j, 3, f))
            v = {f[0], f[1], f[2], j->size() == 4 ? f[3] : 1.0f};
        else if (j->is_string() && ParseHexColor(j->get<std::string>(), v)) {
        } else
            Fail(name, "a colour [r, g, b, a] or \"#RRGGBB\"", *j);
    }
}
void JsonReader::Field(const char* name, PrefabRef& v) {
    if (const Json* j = Get(name)) {
        if (j->is_string())
            v.name = j->get<std::string>();
        else if (j->is_null())
            v.name.clear();
        else
            Fail(name, "a prefab name", *j);
    }
}
// A value that is not an array leaves v as it was. A bad element stops the read with one fault and
// keeps those before it: [1, 2, "x", 4] leaves {1, 2}. The other list readers work the same way.
void JsonReader::Field(const char* name, std::vector<int>& v) {
    if (const Json* j = Get(name)) {
        if (!j->is_array()) return Fail(name, "an array of integers", *j);
        v.clear();
        for (const auto& e : *j)
            if (e.is_number())
                v.push_back(static_cast<int>(e.get<double>()));
            else
                return Fail(name, "an array of integers", e);
    }
}
void JsonReader::Field(const char* name, std::vector<float>& v) {
    if (const Json* j = Get(name)) {
        if (!j->is_array()) return Fail(name, "an array of numbers", *j);
        v.clear();
        for (const auto& e : *j)
            if (e.is_number())
                v.push_back(e.get<float>());
            else
                return Fail(name, "an array of numbers", e);
    }
}
void JsonReader::Field(const char* name, std::vector<std::string>& v) {
    if (const Json* j = Get(name)) {
        if (!j->is_array()) return Fail(name, "an array of strings", *j);
        v.clear();
        for (const auto& e : *j)
            if (e.is_string())
                v.push_back(e.get<std::string>());
            else
                return Fail(name, "an array of strings", e);
    }
}
void JsonReader::Field(const char* name, std::vector<Vec3>& v) {
    if (const Json* j = Get(name)) {
        if (!j->is_array()) return Fail(name, "an array of points [x, y, z]", *j);
        v.clear();
        for (const auto& e : *j) {
            float f[3];
            if (!NumberArray(e, 3, f)) return Fail(name, "an array of points [x, y, z]", e);
            v.emplace_back(f[0], f[1], f[2]);
        }
    }
}
// A name becomes its position in names, so with {"None", "Horizontal"} the text "Horizontal" gives
// 1. An integer is taken as it stands, which is how JsonWriter stores a value that has no name. An
// unknown name falls through to the fault below.
void JsonReader::EnumField(const char* name, int& v, const std::vector<std::string>& names) {
    if (const Json* j = Get(name)) {
        if (j->is_string()) {
            auto it = std::find(names.begin(), names.end(), j->get<std::string>());
            if (it != names.end()) {
                v = static_cast<int>(it - names.begin());
                return;
            }
        } else if (j->is_number_integer()) {
            v = j->get<int>();
            return;
        }
        std::string list;
        for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
        Fail(name, "one of " + list, *j);
    }
}

// Null clears the reference at once; a path leaves it unchanged and queues its address for later,
// so ref must stay where it is until it is resolved. The context goes along because relative paths
// start from it. The message is built here, not by Fail, as where already includes the field and
// any list index.
void JsonReader::ReadRef(const Json& j, RefBase& ref, const RefTarget& target, const std::string& where) {
    if (j.is_null()) {
        ref = RefBase();
        return;
    }
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        if (errors_) errors_->push_back(where + ": expected {\"ref\": \"/path\"} or null, got " + Kind(j));
        return;
    }
    std::string component =
        j.contains("component") && j["component"].is_string() ? j["component"].get<std::string>() : "";
    if (refs_) refs_->push_back({&ref, target, j["ref"].get<std::string>(), component, context_, where});
}

void JsonReader::RefField(const char* name, RefBase& ref, const RefTarget& target) {
    if (const Json* j = Get(name)) ReadRef(*j, ref, target, where_ + "/" + name);
}

void JsonReader::RefListField(const char* name, const RefListAccess& list, const RefTarget& target) {
    if (const Json* j = Get(name)) {
        if (!j->is_array()) return Fail(name, "an array of references", *j);
        // Sized before any element is read: the pending entries point into the list, and growing
        // it afterwards could move what they point to.
        list.resize(list.list, j->size());
        for (size_t i = 0; i < j->size(); ++i)
            ReadRef((*j)[i], list.at(list.list, i), target, where_ + "/" + name + "/" + std::to_string(i));
    }
}

void JsonReader::ObjectList(const char* name, const std::function<size_t()>&,
                            const std::function<void(size_t)>& resize,
                            const std::function<void(size_t, FieldVisitor&)>& element) {
    if (const Json* j = Get(name)) {
        if (!j->is_array()) return Fail(name, "an array of objects", *j);
        // The list takes the array's length first, as elements may hold references whose addresses
        // are queued.
        resize(j->size());
        for (size_t i = 0; i < j->size(); ++i)
            ReadElement((*j)[i], where_ + "/" + name + "/" + std::to_string(i), i, element);
    }
}

void JsonReader::ReadElement(const Json& j, std::string where, size_t i,
                             const std::function<void(size_t, FieldVisitor&)>& element) {
    // The nested reader shares the context, references and errors, but its where ends in the list
    // index, such as "/waves/0".
    JsonReader sub(j, std::move(where), context_, refs_, errors_);
    element(i, sub);
}

void JsonWriter::ObjectList(const char* name, const std::function<size_t()>& size,
                            const std::function<void(size_t)>&,
                            const std::function<void(size_t, FieldVisitor&)>& element) {
    Json a = Json::array();
    for (size_t i = 0; i < size(); ++i) {
        JsonWriter sub(mode_);
        element(i, sub);
        a.push_back(sub.result());
    }
    out_[name] = a;
}

void JsonWriter::Field(const char* name, Quat& v) {
    Vec3 e = EulerFromQuat(v);
    out_[name] = {e.x, e.y, e.z};
}

void JsonWriter::Field(const char* name, std::vector<Vec3>& v) {
    Json a = Json::array();
    // The braces make each point a nested array of three numbers, the form JsonReader expects.
    for (auto& p : v) a.push_back({p.x, p.y, p.z});
    out_[name] = a;
}

void JsonWriter::EnumField(const char* name, int& v, const std::vector<std::string>& names) {
    if (v >= 0 && static_cast<size_t>(v) < names.size())
        out_[name] = names[static_cast<size_t>(v)];
    else
        out_[name] = v;
}

// Writes the name of the object, or of a component's owner, not its path or the component's type.
// This is not the {"ref": ...} form that ReadRef takes.
Json JsonWriter::RefValue(const RefBase& ref) const {
    Object* o = ref.GetObject();
    if (!o) return nullptr;
    if (auto* g = dynamic_cast<GameObject*>(o)) return g->name;
    if (auto* c = dynamic_cast<Component*>(o))
        return c->gameObject() ? Json(c->gameObject()->name) : Json(nullptr);
    return nullptr;
}

void JsonWriter::RefField(const char* name, RefBase& ref, const RefTarget&) {
    out_[name] = RefValue(ref);
}

void JsonWriter::RefListField(const char* name, const RefListAccess& list, const RefTarget&) {
    Json a = Json::array();
    for (size_t i = 0; i < list.size(list.list); ++i) a.push_back(RefValue(list.at(list.list, i)));
    out_[name] = a;
}

namespace {
// Inactive children count too; among equal names the first in child order that is not destroyed
// wins.
GameObject* ChildByName(GameObject* g, std::string_view name) {
    for (Transform* c : g->transform()->children())
        if (!c->gameObject()->isDestroyed() && c->gameObject()->name == name) return c->gameObject();
    return nullptr;
}

// A root of the build first, else any root of the world.
GameObject* RootByName(std::string_view name, const std::vector<GameObject*>& roots) {
    // The build's own roots go first so that a second copy of the same content finds its own
    // objects, not those of an earlier copy with the same root name.
    for (GameObject* r : roots)
        if (r && !r->isDestroyed() && r->name == name) return r;
    for (GameObject* g : World::Objects())
        if (!g->isDestroyed() && !g->transform()->parent() && g->name == name) return g;
    return nullptr;
}
}  // namespace

// Walks the path a segment at a time, without copying it (every reference of every build comes here).
GameObject* ResolveObjectPath(const std::string& path, GameObject* context,
                              const std::vector<GameObject*>& roots) {
    // The views point into path and are used only during this call. From a context object,
    // "../Panel/Title" goes to the parent, then to its child Panel, then to Title; an empty path
    // gives the context itself.
    const std::string_view all(path);
    constexpr size_t npos = std::string_view::npos;
    GameObject* at = context;
    size_t start = 0;
    if (!all.empty() && all[0] == '/') {
        const size_t end = all.find('/', 1);
        // For "/Canvas/title" the next slash is at 7, so the root name is the 6 characters from 1
        // and the walk goes on from 8.
        at = RootByName(all.substr(1, end == npos ? npos : end - 1), roots);
        if (end == npos) return at;
        start = end + 1;
    }
    while (at) {
        const size_t end = all.find('/', start);
        const std::string_view part = all.substr(start, end == npos ? npos : end - start);
        // Going above a root gives null, which ends the walk and is the result, as does a child
        // that is not found. Empty segments and "." stay in place, so "a//b" and "a/b/" both lead
        // to b.
        if (part == "..") {
            Transform* parent = at->transform()->parent();
            at = parent ? parent->gameObject() : nullptr;
        } else if (!part.empty() && part != ".") {
            at = ChildByName(at, part);
        }
        if (end == npos) break;
        start = end + 1;
    }
    return at;
}

}  // namespace engine
