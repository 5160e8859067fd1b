#pragma once
#include <string>
#include <vector>

#include "Footprint.h"
#include "LevelTemplate.h"

namespace lotbreak {

// Sizes the board gives its objects (cars 1 wide and 2 long).
struct BoardSizes {
    glm::dvec2 carHalf{0.5, 1.0};
    double pedestrianHalf = 0.3;
};

enum class ObstacleKind { Vehicle, Signal };

struct Obstacle {
    ObstacleKind kind = ObstacleKind::Vehicle;
    int index = -1;  // into the level's vehicles or trafficSignals
    Footprint box;
};

// A level's still objects seen from above, with cars that have left taken out.
class BoardModel {
  public:
    BoardModel(const LevelTemplate& level, BoardSizes sizes = {});

    const LevelTemplate& Level() const { return *level_; }
    const BoardSizes& Sizes() const { return sizes_; }
    Footprint CarBox(int car) const;
    Footprint SignalBox(int signal) const;
    Footprint PedestrianBox(glm::dvec2 at) const;

    bool IsParked(int car) const { return parked_[car]; }
    void Remove(int car) { parked_[car] = false; }
    // Parked cars (all but `except`) and signals, in level order.
    std::vector<Obstacle> Obstacles(int except = -1) const;
    std::vector<Obstacle> OnlyCar(int car) const;
    int ParkedCount() const;

  private:
    const LevelTemplate* level_;
    BoardSizes sizes_;
    std::vector<bool> parked_;
};

}  // namespace lotbreak
