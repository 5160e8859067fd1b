#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace lotbreak {

// A signal on the board cycling green (timeOpen) and red (timeClosed) from its start, beginning green.
// A car touching it while red loses two moves.
class TrafficSignal final : public engine::Component {
  public:
    float timeOpen = 3;
    float timeClosed = 2;
    engine::Ref<engine::GameObject> trafficLight;
    engine::Ref<engine::GameObject> greenLight;
    engine::Ref<engine::GameObject> redLight;
    bool isOpen = false;
    engine::Color materialColor{1, 0, 0, 1};  // the colour its mesh shows

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

  private:
    engine::Seq Cycle();
    void ShowLight(bool green);
};

}  // namespace lotbreak
