#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace lotbreak {

// Switches an object by level number: from `unlockLevel` on `obj` takes the state `turnOn` (a lock
// symbol that goes, a feature that appears), and `objSpecificLevel` (a hand) shows only on the unlock
// level, or only off it when `turnOn` is not set.
class LockedImage : public engine::Component {
  public:
    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::GameObject> objSpecificLevel;
    int unlockLevel = 0;
    bool turnOn = false;

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void TurnOffHand();

    // Seconds after the menu opens before the second object is decided (the map has advanced by then).
    static constexpr double kSpecificLevelDelay = 1.0;

  private:
    engine::Seq ShowSpecificLevelObject();
};

}  // namespace lotbreak
