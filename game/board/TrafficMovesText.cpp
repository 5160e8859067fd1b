/*
 * Shows a text object for a set time through a timed sequence, with one shared instance as the way
 * in.
 */
#include "game/board/TrafficMovesText.h"

#include "engine/ProcessState.h"
#include "engine/Registry.h"

namespace lotbreak {

void TrafficMovesText::Awake() {
    // The first to wake keeps the slot, and OnDestroy clears it only for its holder.
    if (!instance) instance = this;
}

void TrafficMovesText::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void TrafficMovesText::TurnOnMovesText() {
    StartSequence(ShowForAWhile());
}

engine::Seq TrafficMovesText::ShowForAWhile() {
    if (auto* text = textGO.get()) text->SetActive(true);
    co_await engine::Wait(textShowTime);
    // Fetched again because the object may have been destroyed during the wait.
    if (auto* text = textGO.get()) text->SetActive(false);
}

void TrafficMovesText::Fields(engine::FieldVisitor& v) {
    v.Field("textGO", textGO);
    v.Field("textShowTime", textShowTime);
}

void TrafficMovesText::Methods(engine::MethodVisitor& v) {
    v.Method("TurnOnMovesText", [this] { TurnOnMovesText(); });
}

void TrafficMovesText::Reset() {
    instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(TrafficMovesText);
static engine::StaticReset trafficMovesTextReset("TrafficMovesText", &TrafficMovesText::Reset);

}  // namespace lotbreak
