#pragma once
#include <optional>
#include <vector>

#include "BoardModel.h"

namespace lotbreak {

// One ray of the free-way check: from `origin` towards a route point and on without end.
struct RayLeg {
    glm::dvec2 origin{0.0};
    glm::dvec2 dir{0.0};   // unit; zero when the two points coincide
    bool fromCar = false;  // starts at the car's own position (the car itself is not reported)
};

struct LegHit {
    int leg = 0;
    std::optional<Obstacle> first;  // first object the ray meets
    double distance = 0.0;
};

// Model of the board's free-way check: rays along the legs its route type examines, of unlimited
// length; the way is free when no leg's first object is a car.
class FreeWayCheck {
  public:
    static std::vector<RayLeg> Legs(const BoardModel& board, int car);
    static std::vector<LegHit> Hits(const BoardModel& board, int car);
    static bool IsFree(const BoardModel& board, int car);
    // Cars that some leg meets first.
    static std::vector<int> Blockers(const BoardModel& board, int car);
    static std::optional<LegHit> FirstAlong(const RayLeg& leg, const std::vector<Obstacle>& objects);
};

}  // namespace lotbreak
