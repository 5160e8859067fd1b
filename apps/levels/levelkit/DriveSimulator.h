#pragma once
#include <limits>
#include <string>
#include <vector>

#include "BoardModel.h"

namespace lotbreak {

// How a tapped car drives, frame by frame, as the board drives it.
struct DriveSettings {
    double maxSpeed = 50.0;
    double frameTime = 1.0 / 60.0;
    double stoppingDistanceSq = 2.0;  // a route point is reached within sqrt(2)
    double rotationSpeed = 50.0;      // slerp factor min(1, rotationSpeed * frame time)
    double lookAhead = 1.6;
    double touchGap = 0.0;  // boxes closer than this touch
    int maxFrames = 3000;
};

struct DriveResult {
    enum class Outcome { Exited, Crashed, Stuck };
    Outcome outcome = Outcome::Stuck;
    int frames = 0;                   // frames from the tap to the end (last point, crash or giving up)
    int crashedInto = -1;             // car index
    glm::dvec2 crashFrom{0.0};        // the driving car's centre at the crash
    std::vector<int> slippedThrough;  // cars touched while the look-ahead saw no car
    std::vector<Footprint> path;      // box that physics sees at frame k + 1 after the tap
    std::vector<std::pair<int, int>> signalContacts;              // (frame after the tap, signal index)
    double closestGap = std::numeric_limits<double>::infinity();  // to a car never touched
    int closestCar = -1;
};

class DriveSimulator {
  public:
    explicit DriveSimulator(DriveSettings settings = {}) : settings_(settings) {}
    // Drives `car` from its place through `obstacles` (parked cars and signals); nothing moves but it.
    DriveResult Drive(const BoardModel& board, int car, const std::vector<Obstacle>& obstacles) const;
    const DriveSettings& Settings() const { return settings_; }

  private:
    DriveSettings settings_;
};

}  // namespace lotbreak
