/*
 * Converts level templates from JSON to structs and back, and lays out the JSON text. Parsing
 * passes each part through a Reader, which adds faults with their JSON path to the caller's list
 * and mostly reads on, so one pass can report many. A car, signal or walker with an unusable
 * required member is left out while the rest is kept; a returned template is therefore no proof of
 * a faultless document, and the caller must look at the error list too. Writing goes through
 * LevelTemplateToJson, then FormatLevelJson.
 */
#include "LevelTemplate.h"

#include <cmath>
#include <sstream>

namespace lotbreak {

namespace {

constexpr double kFarthest = 100;

// Indexed by the RouteType value, so the order must match the enum; RouteTypeFromName counts to 5
// and has to change with this list.
const char* const kTypeNames[] = {"Forward", "ReverseRight", "ReverseLeft", "Right", "Left"};

// Collects faults under a JSON path while reading one template.
class Reader {
  public:
    explicit Reader(std::vector<std::string>& errors) : errors_(errors) {}

    void Fault(const std::string& path, const std::string& what) { errors_.push_back(path + ": " + what); }

    // `out` is written before the finite check, so it can hold a new value even when this returns
    // false.
    bool Number(const Json& v, const std::string& path, double& out) {
        if (!v.is_number()) {
            Fault(path, "expected a number");
            return false;
        }
        out = v.get<double>();
        if (!std::isfinite(out)) {
            Fault(path, "expected a finite number");
            return false;
        }
        return true;
    }

    bool Vec3(const Json& v, const std::string& path, glm::dvec3& out) {
        if (!v.is_array() || v.size() != 3) {
            Fault(path, "expected an array of 3 numbers");
            return false;
        }
        bool ok = true;
        // Number stands before `&& ok` so that each component is read: [0, "a", null] reports both
        // [1] and [2]. The readers below use the same order for their members.
        for (int i = 0; i < 3; ++i) ok = Number(v[i], path + "[" + std::to_string(i) + "]", out[i]) && ok;
        // Routes end a little off screen; anything much farther is a typo or a hostile file.
        if (ok &&
            (std::fabs(out.x) > kFarthest || std::fabs(out.y) > kFarthest || std::fabs(out.z) > kFarthest)) {
            // Exactly 100 still passes. Signal sizes are read through here too and share the
            // limit.
            Fault(path, "coordinates must lie within 100 units of the lot's centre");
            return false;
        }
        return ok;
    }

    bool String(const Json& v, const std::string& path, std::string& out) {
        if (!v.is_string() || v.get<std::string>().empty()) {
            Fault(path, "expected a non-empty string");
            return false;
        }
        out = v.get<std::string>();
        return true;
    }

    void OptionalName(const Json& obj, const char* key, const std::string& path,
                      std::optional<std::string>& out) {
        // Absent and null both mean no name. A bad value is reported but does not drop the car.
        if (!obj.contains(key) || obj[key].is_null()) return;
        std::string s;
        if (String(obj[key], path + "." + key, s)) out = s;
    }

    // Required member; reports it missing.
    const Json* Member(const Json& obj, const char* key, const std::string& path) {
        // Indexing a const object needs the key to exist, so it is looked up first. The returned
        // pointer leads into the document and lasts only as long as that does.
        if (!obj.contains(key)) {
            Fault(path + "." + key, "missing");
            return nullptr;
        }
        return &obj[key];
    }

    // Reads on after a bad member, so several faults in one car come out together. The car is
    // handed back only if its name, position, route and waypoints, and a yaw if given, could be
    // read.
    std::optional<VehicleTemplate> Vehicle(const Json& v, const std::string& path) {
        if (!v.is_object()) {
            Fault(path, "expected an object");
            return std::nullopt;
        }
        VehicleTemplate car;
        bool ok = true;
        if (auto* m = Member(v, "name", path))
            ok = String(*m, path + ".name", car.name) && ok;
        else
            ok = false;
        if (auto* m = Member(v, "position", path))
            ok = Vec3(*m, path + ".position", car.position) && ok;
        else
            ok = false;
        if (v.contains("yaw")) ok = Number(v["yaw"], path + ".yaw", car.yaw) && ok;
        if (auto* m = Member(v, "directionType", path)) {
            std::string s;
            // A value that is not a string ends in the same fault as an unknown name. Names must
            // match exactly, so "forward" is refused.
            auto type = m->is_string() ? RouteTypeFromName(m->get<std::string>()) : std::nullopt;
            if (type)
                car.directionType = *type;
            else {
                Fault(path + ".directionType",
                      "expected one of Forward, ReverseRight, ReverseLeft, Right, Left");
                ok = false;
            }
        } else {
            ok = false;
        }
        if (auto* m = Member(v, "waypoints", path)) {
            if (!m->is_array()) {
                Fault(path + ".waypoints", "expected an array of points");
                ok = false;
            } else {
                // One bad point drops the whole car, but the remaining points are still checked.
                // An empty array passes.
                for (size_t i = 0; i < m->size(); ++i) {
                    glm::dvec3 p;
                    if (Vec3((*m)[i], path + ".waypoints[" + std::to_string(i) + "]", p))
                        car.waypoints.push_back(p);
                    else
                        ok = false;
                }
            }
        } else {
            ok = false;
        }
        if (v.contains("initialStateSetupDelay")) {
            // Starts at 0 so that a value that is no number is reported once, by Number, and not
            // again as negative.
            double d = 0;
            if (Number(v["initialStateSetupDelay"], path + ".initialStateSetupDelay", d) && d >= 0)
                car.initialStateSetupDelay = d;
            else if (d < 0)
                Fault(path + ".initialStateSetupDelay", "expected a delay of 0 or more seconds");
        }
        if (v.contains("tutorial") && !v["tutorial"].is_null()) {
            const auto& t = v["tutorial"];
            if (!t.is_object()) {
                Fault(path + ".tutorial", "expected an object");
            } else {
                // An empty object still makes a pointer, with its four names unset; it is written
                // back with four nulls.
                TutorialPointer p;
                OptionalName(t, "turnOn", path + ".tutorial", p.turnOn);
                OptionalName(t, "turnOff", path + ".tutorial", p.turnOff);
                OptionalName(t, "turnOnComponent", path + ".tutorial", p.turnOnComponent);
                OptionalName(t, "turnOffComponent", path + ".tutorial", p.turnOffComponent);
                car.tutorial = p;
            }
        }
        if (!ok) return std::nullopt;
        return car;
    }

    std::optional<SignalTemplate> Signal(const Json& v, const std::string& path) {
        if (!v.is_object()) {
            Fault(path, "expected an object");
            return std::nullopt;
        }
        SignalTemplate s;
        bool ok = true;
        if (auto* m = Member(v, "name", path))
            ok = String(*m, path + ".name", s.name) && ok;
        else
            ok = false;
        if (auto* m = Member(v, "position", path))
            ok = Vec3(*m, path + ".position", s.position) && ok;
        else
            ok = false;
        if (v.contains("size")) ok = Vec3(v["size"], path + ".size", s.size) && ok;
        // Pairs each key with the field it fills, so both durations go through one test. An absent
        // key keeps the default, and 0 is refused.
        for (auto [key, field] :
             {std::pair{"timeOpen", &s.timeOpen}, std::pair{"timeClosed", &s.timeClosed}}) {
            if (!v.contains(key)) continue;
            if (!Number(v[key], path + "." + key, *field))
                ok = false;
            else if (*field <= 0) {
                Fault(path + "." + key, "expected a duration above 0 seconds");
                ok = false;
            }
        }
        // Tests the values as they now stand, given or default: [1, 0, 2] is refused for its y.
        if (s.size.x <= 0 || s.size.y <= 0 || s.size.z <= 0) {
            Fault(path + ".size", "expected positive sizes");
            ok = false;
        }
        if (!ok) return std::nullopt;
        return s;
    }

    // All four members are required. Both waypoints may be the same point, which
    // LevelPlayer::NearHazard allows for.
    std::optional<PedestrianTemplate> Pedestrian(const Json& v, const std::string& path) {
        if (!v.is_object()) {
            Fault(path, "expected an object");
            return std::nullopt;
        }
        PedestrianTemplate p;
        bool ok = true;
        if (auto* m = Member(v, "name", path))
            ok = String(*m, path + ".name", p.name) && ok;
        else
            ok = false;
        if (auto* m = Member(v, "position", path))
            ok = Vec3(*m, path + ".position", p.position) && ok;
        else
            ok = false;
        if (auto* m = Member(v, "waypoint1", path))
            ok = Vec3(*m, path + ".waypoint1", p.waypoint1) && ok;
        else
            ok = false;
        if (auto* m = Member(v, "waypoint2", path))
            ok = Vec3(*m, path + ".waypoint2", p.waypoint2) && ok;
        else
            ok = false;
        if (!ok) return std::nullopt;
        return p;
    }

  private:
    std::vector<std::string>& errors_;
};

Json Vec(const glm::dvec3& v) {
    return Json::array({v.x, v.y, v.z});
}

// The null reads back as an unset name through OptionalName.
Json NameOrNull(const std::optional<std::string>& s) {
    return s ? Json(*s) : Json(nullptr);
}

// An empty array gives false here, which sends it to the last branch of Format, where it prints as
// [].
bool IsNumberArray(const Json& v) {
    if (!v.is_array() || v.empty()) return false;
    for (const auto& e : v)
        if (!e.is_number()) return false;
    return true;
}

// Objects and mixed arrays put one entry on a line, one space deeper per level, while arrays of
// numbers stay on one line. A car's position thus reads "position": [1, 0, 2.5] and takes a single
// line.
void Format(const Json& v, int indent, std::ostringstream& out) {
    const std::string pad(indent + 1, ' ');
    if (v.is_object() && !v.empty()) {
        out << "{\n";
        size_t i = 0;
        for (auto it = v.begin(); it != v.end(); ++it, ++i) {
            // Dumping the key as JSON adds the quotes and escapes what needs it.
            out << pad << Json(it.key()).dump() << ": ";
            Format(it.value(), indent + 1, out);
            out << (i + 1 < v.size() ? ",\n" : "\n");
        }
        out << std::string(indent, ' ') << "}";
    } else if (v.is_array() && !v.empty() && !IsNumberArray(v)) {
        out << "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            out << pad;
            Format(v[i], indent + 1, out);
            out << (i + 1 < v.size() ? ",\n" : "\n");
        }
        out << std::string(indent, ' ') << "]";
    } else if (IsNumberArray(v)) {
        out << "[";
        for (size_t i = 0; i < v.size(); ++i) out << (i ? ", " : "") << v[i].dump();
        out << "]";
    } else {
        out << v.dump();
    }
}

}  // namespace

// The index is not range-checked, so `type` must be one of the five listed routes.
const char* RouteTypeName(RouteType type) {
    return kTypeNames[static_cast<int>(type)];
}

std::optional<RouteType> RouteTypeFromName(const std::string& name) {
    for (int i = 0; i < 5; ++i)
        if (name == kTypeNames[i]) return static_cast<RouteType>(i);
    return std::nullopt;
}

int ExaminedPointCount(RouteType type) {
    switch (type) {
        case RouteType::Forward:
            return 1;
        case RouteType::Right:
        case RouteType::Left:
            return 2;
        case RouteType::ReverseRight:
        case RouteType::ReverseLeft:
            return 3;
    }
    // Reached only by a value outside the five routes.
    return 0;
}

bool IsReverse(RouteType type) {
    return type == RouteType::ReverseRight || type == RouteType::ReverseLeft;
}

// Gives nothing when the document, its format or its car list is unusable. After other faults the
// template is still returned, even with no cars in it if each one was faulty.
std::optional<LevelTemplate> ParseLevelTemplate(const Json& doc, std::vector<std::string>& errors) {
    Reader r(errors);
    if (!doc.is_object()) {
        r.Fault("$", "expected an object");
        return std::nullopt;
    }
    // The type is tested first because get<int> throws on a string. 1.0 is refused as well, since
    // it parses as a floating-point number.
    if (!doc.contains("format") || !doc["format"].is_number_integer() || doc["format"].get<int>() != 1) {
        r.Fault("$.format", "expected 1");
        return std::nullopt;
    }
    LevelTemplate level;
    if (auto* m = r.Member(doc, "name", "$")) r.String(*m, "$.name", level.name);
    if (doc.contains("position")) r.Vec3(doc["position"], "$.position", level.position);
    const auto* cars = r.Member(doc, "vehicles", "$");
    if (!cars) return std::nullopt;
    if (!cars->is_array() || cars->empty()) {
        r.Fault("$.vehicles", "expected a non-empty array of cars");
        return std::nullopt;
    }
    // Fault paths use the place in the file. After a dropped car the later ones move up: if the
    // second of three fails, the third gets index 1 in the template.
    for (size_t i = 0; i < cars->size(); ++i)
        if (auto car = r.Vehicle((*cars)[i], "$.vehicles[" + std::to_string(i) + "]"))
            level.vehicles.push_back(*car);
    // These lists may be absent without a fault, but a null counts as one, unlike for the optional
    // names.
    auto list = [&](const char* key) -> const Json* {
        if (!doc.contains(key)) return nullptr;
        if (!doc[key].is_array()) {
            r.Fault(std::string("$.") + key, "expected an array");
            return nullptr;
        }
        return &doc[key];
    };
    if (auto* s = list("trafficSignals"))
        for (size_t i = 0; i < s->size(); ++i)
            if (auto sig = r.Signal((*s)[i], "$.trafficSignals[" + std::to_string(i) + "]"))
                level.trafficSignals.push_back(*sig);
    if (auto* p = list("pedestrians"))
        for (size_t i = 0; i < p->size(); ++i)
            if (auto ped = r.Pedestrian((*p)[i], "$.pedestrians[" + std::to_string(i) + "]"))
                level.pedestrians.push_back(*ped);
    // Kept as raw JSON: the entries are not checked, and writing puts them back unchanged.
    if (auto* o = list("objects")) level.objects = *o;
    return level;
}

// Defaults are written out, so a file without yaw or signal times gains them after a read and a
// write; an unset delay or tutorial stays absent.
Json LevelTemplateToJson(const LevelTemplate& level) {
    Json doc = Json::object();
    doc["format"] = 1;
    doc["name"] = level.name;
    doc["position"] = Vec(level.position);
    doc["vehicles"] = Json::array();
    for (const auto& car : level.vehicles) {
        Json v = Json::object();
        v["name"] = car.name;
        v["position"] = Vec(car.position);
        v["yaw"] = car.yaw;
        v["directionType"] = RouteTypeName(car.directionType);
        v["waypoints"] = Json::array();
        for (const auto& p : car.waypoints) v["waypoints"].push_back(Vec(p));
        if (car.initialStateSetupDelay) v["initialStateSetupDelay"] = *car.initialStateSetupDelay;
        if (car.tutorial) {
            v["tutorial"] = {{"turnOn", NameOrNull(car.tutorial->turnOn)},
                             {"turnOff", NameOrNull(car.tutorial->turnOff)},
                             {"turnOnComponent", NameOrNull(car.tutorial->turnOnComponent)},
                             {"turnOffComponent", NameOrNull(car.tutorial->turnOffComponent)}};
        }
        doc["vehicles"].push_back(v);
    }
    doc["trafficSignals"] = Json::array();
    for (const auto& s : level.trafficSignals)
        doc["trafficSignals"].push_back({{"name", s.name},
                                         {"position", Vec(s.position)},
                                         {"size", Vec(s.size)},
                                         {"timeOpen", s.timeOpen},
                                         {"timeClosed", s.timeClosed}});
    doc["pedestrians"] = Json::array();
    for (const auto& p : level.pedestrians)
        doc["pedestrians"].push_back({{"name", p.name},
                                      {"position", Vec(p.position)},
                                      {"waypoint1", Vec(p.waypoint1)},
                                      {"waypoint2", Vec(p.waypoint2)}});
    doc["objects"] = level.objects;
    return doc;
}

std::string FormatLevelJson(const Json& doc) {
    std::ostringstream out;
    Format(doc, 0, out);
    out << "\n";
    return out.str();
}

}  // namespace lotbreak
