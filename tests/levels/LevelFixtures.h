#pragma once
#include <string>
#include <vector>

#include "levelkit/LevelTemplate.h"

namespace lotbreak::test {

// A car from its place, heading and route, with points given as (x, z) on the ground.
inline VehicleTemplate Car(const std::string& name, double x, double z, double yaw, RouteType type,
                           std::vector<std::pair<double, double>> route) {
    VehicleTemplate v;
    v.name = name;
    v.position = {x, 0.0, z};
    v.yaw = yaw;
    v.directionType = type;
    for (auto [px, pz] : route) v.waypoints.push_back({px, 0.0, pz});
    return v;
}

inline LevelTemplate Level(std::vector<VehicleTemplate> cars) {
    LevelTemplate level;
    level.name = "Level_Test";
    level.vehicles = std::move(cars);
    return level;
}

// The example board: Car_1 drives right into Car_2, which drives up and away.
inline LevelTemplate TwoCars() {
    return Level({Car("Car_1", -1.5, -2, 90, RouteType::Forward, {{9, -2}, {30, -2}}),
                  Car("Car_2", 1.5, -2, 0, RouteType::Forward, {{1.5, 9}, {1.5, 30}})});
}

}  // namespace lotbreak::test
