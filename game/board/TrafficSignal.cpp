/*
 * Runs an endless sequence that flips isOpen and the lamps together, while Update derives the mesh
 * colour from isOpen each frame.
 */
#include "game/board/TrafficSignal.h"

#include <algorithm>

#include "engine/Registry.h"

namespace lotbreak {

void TrafficSignal::Start() {
    StartSequence(Cycle());
}

engine::Seq TrafficSignal::Cycle() {
    while (true) {
        isOpen = true;
        ShowLight(true);
        // A negative time counts as zero. With the defaults, a cycle lasts 5 seconds and is red
        // for the last 2.
        co_await engine::Wait(std::max(0.0f, timeOpen));
        isOpen = false;
        ShowLight(false);
        co_await engine::Wait(std::max(0.0f, timeClosed));
    }
}

void TrafficSignal::ShowLight(bool green) {
    // Either lamp may be unset; the other still switches.
    if (auto* g = greenLight.get()) g->SetActive(green);
    if (auto* r = redLight.get()) r->SetActive(!green);
}

void TrafficSignal::Update() {
    materialColor = isOpen ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
}

void TrafficSignal::Fields(engine::FieldVisitor& v) {
    v.Field("timeOpen", timeOpen);
    v.Field("timeClosed", timeClosed);
    v.Field("trafficLight", trafficLight);
    v.Field("greenLight", greenLight);
    v.Field("redLight", redLight);
    v.Field("isOpen", isOpen);
    v.Field("materialColor", materialColor);
}

ENGINE_REGISTER_COMPONENT(TrafficSignal);

}  // namespace lotbreak
