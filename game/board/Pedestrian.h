#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace lotbreak {

// Walks back and forth between two points, pausing stayTime at each end. A car touching it fails the
// level and stops it; the pause at an end runs on even while it is stopped.
class Pedestrian : public engine::Component {
  public:
    bool canMove = true;
    engine::Vec3 waypoint1{0};
    engine::Vec3 waypoint2{0};
    float speed = 2;
    float stayTime = 2;
    engine::Vec3 targetWaypoint{0};
    float timeSinceArrival = 0;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

    void MoveAndRotateTowardsWaypoint();
    void SwitchWaypoint();
};

}  // namespace lotbreak
