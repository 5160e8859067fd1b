#pragma once
#include <vector>

#include "LevelTemplate.h"

#include <glm/vec2.hpp>

namespace lotbreak {

// Where a walker stands, frame by frame from the level's start: towards waypoint1 first, at a fixed
// speed, pausing at each end before turning back.
class PedestrianWalk {
  public:
    PedestrianWalk(const PedestrianTemplate& walker, glm::dvec3 levelOffset, int frames, double frameTime,
                   double speed = 2.0, double stay = 2.0);
    // The walk from a walker's state now: where it stands, the end it heads for (0 = waypoint1) and how
    // long it has waited there.
    PedestrianWalk(glm::dvec3 position, int target, double waited, glm::dvec3 waypoint1, glm::dvec3 waypoint2,
                   int frames, double frameTime, double speed = 2.0, double stay = 2.0);
    glm::dvec2 At(int frame) const;  // frames past the computed span repeat the last position
    const std::vector<glm::dvec2>& Positions() const { return positions_; }

  private:
    void Walk(glm::dvec3 pos, int target, double waited, const glm::dvec3 ends[2], int frames,
              double frameTime, double speed, double stay);
    std::vector<glm::dvec2> positions_;
};

// A signal starts green at the level's start and cycles green, red, green...
bool SignalOpenAt(const SignalTemplate& signal, double seconds);

}  // namespace lotbreak
