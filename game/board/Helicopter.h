#pragma once
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace lotbreak {

class Vehicle;

// The helicopter of the level scene: while a flight is on it flies to the chosen car, lifts it, carries
// it to its home point and drops it there, where the car leaves the board.
class Helicopter : public engine::Component {
  public:
    engine::Ref<engine::Transform> initialTransform;  // the home point
    float moveSpeed = 5;
    float rotationSpeed = 5;
    float stoppingDistance = 0.5f;
    engine::Ref<engine::AudioSource> helicopterSource;
    engine::Ref<Vehicle> currentPickedUpVehicle;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

  private:
    void Fly(engine::Transform* target);
    void Arrive(engine::Transform* target);
    void UpdateSound();
};

}  // namespace lotbreak
