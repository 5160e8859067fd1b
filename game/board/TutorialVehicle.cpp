/*
 * Turns a tap on the car into a switch of tutorial objects, showing one object and one collider
 * and hiding another pair, with a null check on each reference before use.
 */
#include "game/board/TutorialVehicle.h"

#include "engine/Registry.h"

namespace lotbreak {

void TutorialVehicle::OnTap() {
    if (auto* g = turnOn.get()) g->SetActive(true);
    if (auto* g = turnOff.get()) g->SetActive(false);
    if (auto* c = turnOnComponent.get()) c->SetEnabled(true);
    if (auto* c = turnOffComponent.get()) c->SetEnabled(false);
}

void TutorialVehicle::Fields(engine::FieldVisitor& v) {
    v.Field("turnOn", turnOn);
    v.Field("turnOff", turnOff);
    v.Field("turnOnComponent", turnOnComponent);
    v.Field("turnOffComponent", turnOffComponent);
}

ENGINE_REGISTER_COMPONENT(TutorialVehicle);

}  // namespace lotbreak
