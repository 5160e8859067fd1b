/*
 * Turns a short JSON level template into the nested object tree of a scene, checking it on the
 * way. LoadFile reads the file and hands it to Expand, which gathers the names first, then expands
 * cars, signals and pedestrians, and copies extra objects as they stand. One Checker carries the
 * file name and the error list through the helpers, so a single pass reports many faults instead
 * of stopping at the first. The result is written only when the pass added no error.
 */
#include "game/board/LevelTemplateLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/Content.h"
#include "engine/Registry.h"
#include "game/board/DirectionType.h"

namespace lotbreak {
namespace {

using engine::Json;

// Bounds each axis by itself, not the distance: [100, 0, -100] passes and [100.5, 0, 0] fails.
// Signal sizes go through the same test.
constexpr double kFarthestCoordinate = 100;

// Collects faults with the file and JSON path in front.
struct Checker {
    // Both members are references, so a Checker must not outlive the path string and error list it
    // was built from.
    const std::string& file;
    std::vector<std::string>& errors;
    void Fail(const std::string& at, const std::string& what) {
        errors.push_back(file + ": " + at + ": " + what);
    }

    // The shape is tested before the range because get<double>() throws on a value that is not a
    // number.
    bool Vec3(const Json& j, const std::string& at) {
        if (!j.is_array() || j.size() != 3 ||
            !std::all_of(j.begin(), j.end(), [](const Json& v) { return v.is_number(); })) {
            Fail(at, "expected three numbers [x, y, z]");
            return false;
        }
        // Routes end a little off screen; anything much farther is a typo or a hostile file.
        if (!std::all_of(j.begin(), j.end(),
                         [](const Json& v) { return std::fabs(v.get<double>()) <= kFarthestCoordinate; })) {
            Fail(at, "coordinates must lie within " + std::to_string(static_cast<int>(kFarthestCoordinate)) +
                         " units of the lot's centre");
            return false;
        }
        return true;
    }
    bool Number(const Json& j, const std::string& at) {
        if (j.is_number()) return true;
        Fail(at, "expected a number");
        return false;
    }
    bool String(const Json& j, const std::string& at) {
        if (j.is_string() && !j.get<std::string>().empty()) return true;
        Fail(at, "expected a non-empty string");
        return false;
    }
    // A required member: missing is a fault of its own.
    bool Has(const Json& parent, const char* key, const std::string& at) {
        // Callers write !Has(...) || !Vec3(parent[key], ...), so a false here also keeps them from
        // indexing a const object with a missing key, which is undefined behaviour.
        if (parent.contains(key)) return true;
        Fail(at + "/" + key, "missing");
        return false;
    }
    // An optional array member; true when absent or an array.
    bool OptionalArray(const Json& parent, const char* key, const std::string& at) {
        if (!parent.contains(key) || parent[key].is_array()) return true;
        Fail(at + "/" + key, "expected an array");
        return false;
    }
};

// Yaw is the middle of the three angles, the turn about y: 90 gives the rotation [0, 90, 0].
Json Transform(const Json& position, double yaw) {
    return Json{{"position", position}, {"rotation", Json::array({0, yaw, 0})}};
}

// The position in the name table is cast to DirectionType by ExpandCar, so the table must keep the
// order of the enum. An unknown name gives -1.
int DirectionIndex(const std::string& name) {
    const auto& names = DirectionTypeNames();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// A tutorial reference from a car to a named car ("../NAME") or extra object ("../../NAME").
bool TutorialRef(const Json& value, const std::set<std::string>& cars, const std::set<std::string>& objects,
                 bool wantsCollider, const std::string& at, Checker& c, Json& out) {
    // An explicit null is kept as null in the fields, whereas an absent key is skipped by
    // ExpandTutorial and writes nothing.
    if (value.is_null()) {
        out = nullptr;
        return true;
    }
    if (!c.String(value, at)) return false;
    std::string name = value.get<std::string>();
    std::string path;
    // Paths start at the car: one step up is the "Vehicles" object, two steps up is the level
    // itself, where extra objects hang. If a car and an object share a name, the car wins.
    if (cars.count(name))
        path = "../" + name;
    else if (objects.count(name))
        path = "../../" + name;
    else {
        c.Fail(at, "no car or object named \"" + name + "\" in this level");
        return false;
    }
    out = Json{{"ref", path}};
    if (wantsCollider) out["component"] = "BoxCollider";
    return true;
}

bool ExpandTutorial(const Json& t, const std::set<std::string>& cars, const std::set<std::string>& objects,
                    const std::string& at, Checker& c, Json& car) {
    if (!t.is_object()) {
        c.Fail(at, "expected {\"turnOn\", \"turnOff\", \"turnOnComponent\", \"turnOffComponent\"}");
        return false;
    }
    Json fields = Json::object();
    bool ok = true;
    // A bad reference does not end the loop, so all four keys are checked and each fault gets its
    // own path.
    for (const char* key : {"turnOn", "turnOff", "turnOnComponent", "turnOffComponent"}) {
        if (!t.contains(key)) continue;
        Json ref;
        // Only the two keys ending in "Component" point at the target's box collider; "turnOn" and
        // "turnOff" refer to the whole object.
        bool wantsCollider = std::string(key).find("Component") != std::string::npos;
        if (TutorialRef(t[key], cars, objects, wantsCollider, at + "/" + key, c, ref))
            fields[key] = ref;
        else
            ok = false;
    }
    // The tutorial behaviour is a board effect of its own; a build without it plays the level plainly.
    if (ok && engine::TypeRegistry::Find("TutorialVehicle"))
        car["components"] = Json::array({Json{{"type", "TutorialVehicle"}, {"fields", fields}}});
    return ok;
}

// Needs the complete name sets, since a tutorial may name a car that comes later in the array. The
// checks run to the end before the function gives up, so one car can report several faults at
// once.
bool ExpandCar(const Json& v, const std::string& at, const std::set<std::string>& cars,
               const std::set<std::string>& objects, Checker& c, Json& out) {
    if (!v.is_object()) {
        c.Fail(at, "expected a car object");
        return false;
    }
    bool ok = true;
    if (!c.Has(v, "name", at) || !c.String(v["name"], at + "/name")) ok = false;
    if (!c.Has(v, "position", at) || !c.Vec3(v["position"], at + "/position")) ok = false;
    double yaw = 0;
    if (v.contains("yaw")) {
        if (c.Number(v["yaw"], at + "/yaw"))
            yaw = v["yaw"].get<double>();
        else
            ok = false;
    }
    int direction = -1;
    // The string test must come first, as get<std::string>() throws on other types. When either
    // test fails, direction is left at -1, which the route check below relies on.
    if (!v.contains("directionType") || !v["directionType"].is_string() ||
        (direction = DirectionIndex(v["directionType"].get<std::string>())) < 0) {
        c.Fail(at + "/directionType", "expected one of Forward, ReverseRight, ReverseLeft, Right, Left");
        ok = false;
    }
    if (!v.contains("waypoints") || !v["waypoints"].is_array()) {
        c.Fail(at + "/waypoints", "expected an array of points");
        ok = false;
    } else {
        const Json& wps = v["waypoints"];
        for (size_t i = 0; i < wps.size(); ++i)
            if (!c.Vec3(wps[i], at + "/waypoints/" + std::to_string(i))) ok = false;
        // Without a valid direction the number of points needed is unknown, so only an empty route
        // is faulted: "a route needs at least 1 points, got 0".
        int needed = direction >= 0 ? DirectionTypeExaminedPoints(static_cast<DirectionType>(direction)) : 1;
        if (static_cast<int>(wps.size()) < needed) {
            // The type may itself be the fault (not a string): then the route is named plainly.
            const std::string kind =
                direction >= 0 ? v["directionType"].get<std::string>() + " route" : "route";
            c.Fail(at + "/waypoints", "a " + kind + " needs at least " + std::to_string(needed) +
                                          " points, got " + std::to_string(wps.size()));
            ok = false;
        }
    }
    if (v.contains("initialStateSetupDelay") &&
        !c.Number(v["initialStateSetupDelay"], at + "/initialStateSetupDelay"))
        ok = false;
    // From here on the required members exist and have the right types, so they are copied without
    // further tests.
    if (!ok) return false;

    Json fields{{"vehicleWaypoints", v["waypoints"]}, {"directionType", v["directionType"]}};
    // The delay is written only when the template gives one; otherwise the car gets no override
    // for it.
    if (v.contains("initialStateSetupDelay")) fields["initialStateSetupDelay"] = v["initialStateSetupDelay"];
    // Overrides are grouped under the component's type name, which lets LockTutorialSteps add a
    // "BoxCollider" group next to "Vehicle" later.
    out = Json{{"prefab", "Car"},
               {"name", v["name"]},
               {"tag", "Vehicle"},
               {"transform", Transform(v["position"], yaw)},
               {"fields", Json{{"Vehicle", fields}}}};
    // A null tutorial counts as none. If the tutorial is faulty, out is already filled, but the
    // false result makes Expand drop the car.
    if (v.contains("tutorial") && !v["tutorial"].is_null())
        return ExpandTutorial(v["tutorial"], cars, objects, at + "/tutorial", c, out);
    return true;
}

// A car whose contact box a tutorial step switches on waits for that step: it starts untappable, so
// the chain makes only the next car tappable.
void LockTutorialSteps(Json& carList) {
    // Runs once the whole list is built, because a step may switch on a car before or after its
    // own. Only members of existing cars change, never the list's length, so the nested loops stay
    // valid.
    for (const Json& car : carList) {
        if (!car.contains("components")) continue;
        for (const Json& comp : car["components"]) {
            if (comp.value("type", "") != "TutorialVehicle" || !comp.contains("fields")) continue;
            const Json& target = comp["fields"].value("turnOnComponent", Json());
            if (!target.is_object() || !target.contains("ref")) continue;
            // Dropping three characters turns "../Red" into "Red". A reference to an extra object,
            // "../../Cone", becomes "../Cone", which matches no car unless one bears exactly that
            // name.
            std::string name = target["ref"].get<std::string>().substr(3);  // "../NAME"
            // Indexing creates the "BoxCollider" group when it is missing, and the "Vehicle"
            // overrides beside it are kept.
            for (Json& other : carList)
                if (other["name"] == name) other["fields"]["BoxCollider"]["enabled"] = false;
        }
    }
}

bool ExpandSignal(const Json& s, const std::string& at, Checker& c, Json& out) {
    if (!s.is_object()) {
        c.Fail(at, "expected a traffic signal object");
        return false;
    }
    bool ok = true;
    if (!c.Has(s, "name", at) || !c.String(s["name"], at + "/name")) ok = false;
    if (!c.Has(s, "position", at) || !c.Vec3(s["position"], at + "/position")) ok = false;
    if (s.contains("size") && !c.Vec3(s["size"], at + "/size")) ok = false;
    for (const char* key : {"timeOpen", "timeClosed", "yaw"})
        if (s.contains(key) && !c.Number(s[key], at + "/" + key)) ok = false;
    if (!ok) return false;
    Json signal = Json::object();
    // Timings the template omits are left out here too, so a signal without either gets an empty
    // override group.
    for (const char* key : {"timeOpen", "timeClosed"})
        if (s.contains(key)) signal[key] = s[key];
    out = Json{{"prefab", "TrafficSignal"},
               {"name", s["name"]},
               {"transform", Transform(s["position"], s.value("yaw", 0.0))},
               {"fields", Json{{"TrafficSignal", signal}}}};
    // The size goes to the contact box alone and leaves the transform's scale untouched.
    if (s.contains("size")) out["fields"]["BoxCollider"] = Json{{"size", s["size"]}};
    return true;
}

// The start position is separate from the two waypoints: the walker first goes from there to
// waypoint1. No yaw is read.
bool ExpandPedestrian(const Json& p, const std::string& at, Checker& c, Json& out) {
    if (!p.is_object()) {
        c.Fail(at, "expected a pedestrian object");
        return false;
    }
    bool ok = true;
    if (!c.Has(p, "name", at) || !c.String(p["name"], at + "/name")) ok = false;
    for (const char* key : {"position", "waypoint1", "waypoint2"})
        if (!c.Has(p, key, at) || !c.Vec3(p[key], at + "/" + key)) ok = false;
    if (!ok) return false;
    out = Json{
        {"prefab", "Pedestrian"},
        {"name", p["name"]},
        {"transform", Json{{"position", p["position"]}}},
        {"fields", Json{{"Pedestrian", Json{{"waypoint1", p["waypoint1"]}, {"waypoint2", p["waypoint2"]}}}}}};
    return true;
}

// Names of the cars and extra objects, for tutorial references and to catch duplicate car names
// (scripts tap cars by name).
void CollectNames(const Json& t, Checker& c, std::set<std::string>& cars, std::set<std::string>& objects) {
    // Entries without a usable name are passed over silently here, because ExpandCar reports them
    // with their path.
    if (t.contains("vehicles") && t["vehicles"].is_array())
        for (size_t i = 0; i < t["vehicles"].size(); ++i) {
            const Json& v = t["vehicles"][i];
            if (!v.is_object() || !v.contains("name") || !v["name"].is_string()) continue;
            // insert() returns false in second for a name already present, so the later car is
            // blamed: with "Red" at 0 and 4, the fault names /vehicles/4/name.
            if (!cars.insert(v["name"].get<std::string>()).second)
                c.Fail("/vehicles/" + std::to_string(i) + "/name",
                       "two cars are named \"" + v["name"].get<std::string>() + "\"");
        }
    if (t.contains("objects") && t["objects"].is_array())
        for (const Json& o : t["objects"])
            if (o.is_object() && o.contains("name") && o["name"].is_string())
                objects.insert(o["name"].get<std::string>());
}

}  // namespace

std::string LevelTemplateLoader::LevelName(int levelNumber) {
    // Three digits are a minimum, not a limit: 1234 gives "Level_1234". Even the longest int fits
    // the buffer.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Level_%03d", levelNumber);
    return buffer;
}

std::string LevelTemplateLoader::RelativePath(int levelNumber) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "levels/level_%03d.json", levelNumber);
    return buffer;
}

bool LevelTemplateLoader::Expand(const Json& t, int levelNumber, const std::string& file, Json& out,
                                 std::vector<std::string>& errors) {
    Checker c{file, errors};
    // The list may already hold errors from other files, so success is judged by growth during
    // this call, not by the list being empty.
    size_t before = errors.size();
    if (!t.is_object()) {
        c.Fail("/", "expected a level template object");
        return false;
    }
    // The integer test refuses 1.0 as well as "1", since JSON numbers with a decimal point are
    // parsed as floating point.
    if (!t.contains("format") || !t["format"].is_number_integer() || t["format"].get<int>() != 1)
        c.Fail("/format", "expected 1");
    // The origin and the numbered name stand in when the template gives none. A faulty value
    // leaves the default too, but its error fails the whole template.
    Json position = Json::array({0, 0, 0});
    if (t.contains("position") && c.Vec3(t["position"], "/position")) position = t["position"];
    std::string name = LevelName(levelNumber);
    if (t.contains("name") && c.String(t["name"], "/name")) name = t["name"].get<std::string>();
    if (!t.contains("vehicles") || !t["vehicles"].is_array() || t["vehicles"].empty())
        c.Fail("/vehicles", "expected an array of at least one car");
    for (const char* key : {"trafficSignals", "pedestrians", "objects"}) c.OptionalArray(t, key, "");

    // Must precede the car loop, as tutorial references are resolved against these sets.
    std::set<std::string> cars, objects;
    CollectNames(t, c, cars, objects);
    Json carList = Json::array();
    if (t.contains("vehicles") && t["vehicles"].is_array())
        for (size_t i = 0; i < t["vehicles"].size(); ++i) {
            Json car;
            // A failed car is left out while the loop goes on, so faults in later cars are still
            // found.
            if (ExpandCar(t["vehicles"][i], "/vehicles/" + std::to_string(i), cars, objects, c, car))
                carList.push_back(std::move(car));
        }
    // Must come before the next statement, which moves carList away.
    LockTutorialSteps(carList);
    // Tutorial paths depend on this nesting: cars two levels below the root, extra objects
    // directly under it.
    Json children = Json::array({Json{{"name", "Vehicles"}, {"children", std::move(carList)}}});
    auto each = [&](const char* key, auto expand) {
        // A value that is not an array was already reported by OptionalArray, so it is skipped
        // without a second error.
        if (!t.contains(key) || !t[key].is_array()) return;
        for (size_t i = 0; i < t[key].size(); ++i) {
            Json object;
            if (expand(t[key][i], std::string("/") + key + "/" + std::to_string(i), c, object))
                children.push_back(std::move(object));
        }
    };
    each("trafficSignals", ExpandSignal);
    each("pedestrians", ExpandPedestrian);
    if (t.contains("objects") && t["objects"].is_array())
        for (const Json& o : t["objects"]) children.push_back(o);
    // Also catches faults that dropped nothing from the tree, such as two cars with the same name.
    // On failure out is left as it was.
    if (errors.size() != before) return false;
    out =
        Json{{"name", name}, {"transform", Json{{"position", position}}}, {"children", std::move(children)}};
    return true;
}

bool LevelTemplateLoader::LoadFile(const std::string& path, int levelNumber, Json& out,
                                   std::vector<std::string>& errors) {
    Json j;
    std::string error;
    if (!engine::Content::ReadJson(path, j, error)) {
        // The reader's message is passed on as it is, without the file and path prefix that
        // Checker adds.
        errors.push_back(error);
        return false;
    }
    return Expand(j, levelNumber, path, out, errors);
}

}  // namespace lotbreak
