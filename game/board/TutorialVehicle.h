#pragma once
#include "engine/BoxCollider.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace lotbreak {

// On a car of a tutorial level: tapping the car reveals the next step (the next pointer, the next
// tappable car). Every reference is optional.
class TutorialVehicle : public engine::Component {
  public:
    engine::Ref<engine::GameObject> turnOn;
    engine::Ref<engine::GameObject> turnOff;
    engine::Ref<engine::BoxCollider> turnOnComponent;
    engine::Ref<engine::BoxCollider> turnOffComponent;

    void OnTap() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace lotbreak
