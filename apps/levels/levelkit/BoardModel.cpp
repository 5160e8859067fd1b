/*
 * Turns a level's cars and signals into flat boxes on the x/z plane and keeps one parked flag per
 * car. The level's own position is added to each car and signal, so their boxes share one
 * coordinate system. The model points at the level rather than copying it, so the level must
 * outlive it and keep its vehicle list unchanged.
 */
#include "BoardModel.h"

namespace lotbreak {

BoardModel::BoardModel(const LevelTemplate& level, BoardSizes sizes)
    : level_(&level), sizes_(sizes), parked_(level.vehicles.size(), true) {}

Footprint BoardModel::CarBox(int car) const {
    const auto& v = level_->vehicles[car];
    return Footprint{{v.position.x + level_->position.x, v.position.z + level_->position.z},
                     DegreesToRadians(v.yaw),
                     sizes_.carHalf};
}

Footprint BoardModel::SignalBox(int signal) const {
    const auto& s = level_->trafficSignals[signal];
    return Footprint{{s.position.x + level_->position.x, s.position.z + level_->position.z},
                     0.0,
                     {s.size.x / 2, s.size.z / 2}};
}

Footprint BoardModel::PedestrianBox(glm::dvec2 at) const {
    return Footprint{at, 0.0, {sizes_.pedestrianHalf, sizes_.pedestrianHalf}};
}

// The default of -1 equals no index, so then no car is left out.
std::vector<Obstacle> BoardModel::Obstacles(int except) const {
    std::vector<Obstacle> out;
    for (int i = 0; i < static_cast<int>(parked_.size()); ++i)
        if (parked_[i] && i != except) out.push_back({ObstacleKind::Vehicle, i, CarBox(i)});
    for (int i = 0; i < static_cast<int>(level_->trafficSignals.size()); ++i)
        out.push_back({ObstacleKind::Signal, i, SignalBox(i)});
    return out;
}

// The parked flag is not consulted here: the car is listed even after Remove.
std::vector<Obstacle> BoardModel::OnlyCar(int car) const {
    std::vector<Obstacle> out{{ObstacleKind::Vehicle, car, CarBox(car)}};
    for (int i = 0; i < static_cast<int>(level_->trafficSignals.size()); ++i)
        out.push_back({ObstacleKind::Signal, i, SignalBox(i)});
    return out;
}

int BoardModel::ParkedCount() const {
    int n = 0;
    for (bool p : parked_) n += p;
    return n;
}

}  // namespace lotbreak
