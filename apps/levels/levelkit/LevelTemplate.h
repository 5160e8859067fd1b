#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace lotbreak {

using Json = nlohmann::ordered_json;

// Route shapes, numbered as the board numbers them.
enum class RouteType { Forward = 0, ReverseRight = 1, ReverseLeft = 2, Right = 3, Left = 4 };

const char* RouteTypeName(RouteType type);
std::optional<RouteType> RouteTypeFromName(const std::string& name);
// Route points the free-way check looks at: one leg per point.
int ExaminedPointCount(RouteType type);
bool IsReverse(RouteType type);

struct TutorialPointer {
    std::optional<std::string> turnOn, turnOff, turnOnComponent, turnOffComponent;
};

struct VehicleTemplate {
    std::string name;
    glm::dvec3 position{0.0};
    double yaw = 0.0;  // degrees, 0 faces +z
    RouteType directionType = RouteType::Forward;
    std::vector<glm::dvec3> waypoints;
    std::optional<double> initialStateSetupDelay;
    std::optional<TutorialPointer> tutorial;
};

struct SignalTemplate {
    std::string name;
    glm::dvec3 position{0.0};
    glm::dvec3 size{2.0, 1.0, 0.4};
    double timeOpen = 3.0;
    double timeClosed = 2.0;
};

struct PedestrianTemplate {
    std::string name;
    glm::dvec3 position{0.0};
    glm::dvec3 waypoint1{0.0};
    glm::dvec3 waypoint2{0.0};
};

// One level template in content format 1 (content/levels/level_NNN.json).
struct LevelTemplate {
    std::string name;
    glm::dvec3 position{0.0};
    std::vector<VehicleTemplate> vehicles;
    std::vector<SignalTemplate> trafficSignals;
    std::vector<PedestrianTemplate> pedestrians;
    Json objects = Json::array();
};

// Reads a template; every fault is appended to `errors` as "JSON path: what was expected".
// Returns nothing when the file cannot be used at all.
std::optional<LevelTemplate> ParseLevelTemplate(const Json& doc, std::vector<std::string>& errors);
Json LevelTemplateToJson(const LevelTemplate& level);
// The file text: objects indented, number arrays kept on one line.
std::string FormatLevelJson(const Json& doc);

}  // namespace lotbreak
