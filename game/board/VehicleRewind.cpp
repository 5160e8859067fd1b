/*
 * Keeps a stack of car placements and takes it down again after a crash. Vehicle switches
 * recording on while driving and calls StartRewind; Update then records or plays back, never both
 * in one frame, and the playback ends by snapping the car to the place stored in Start.
 */
#include "game/board/VehicleRewind.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/board/GameManager.h"

namespace lotbreak {

void VehicleRewind::Start() {
    initialPosition = transform()->position();
    initialRotation = transform()->rotation();
    if (auto* gm = GameManager::Instance.get()) {
        rewindSpeed = gm->rewindSpeed;
        rewindDuration = gm->rewindDuration;
    }
}

// The return keeps the playback from recording its own frames.
void VehicleRewind::Update() {
    if (engine::Input::GetKeyDown("R")) StartRewind();
    if (isRewinding) {
        StartSequence(PlaybackRunner());
        return;
    }
    if (canRecordState) RecordState();
}

void VehicleRewind::StartRewind() {
    // With nothing recorded there is no playback, and so no snap either.
    if (stateStack.empty()) return;
    isRewinding = true;
}

void VehicleRewind::RecordState() {
    stateStack.push_back({transform()->position(), transform()->rotation()});
}

// Takes the newest frame and moves a fraction towards it: speed 1 at 0.02 s covers 2 percent, and
// the snap closes the rest.
void VehicleRewind::Rewind() {
    if (stateStack.empty()) {
        isRewinding = false;
        return;
    }
    RecordedState state = stateStack.back();
    stateStack.pop_back();
    float f = std::clamp(rewindSpeed * engine::Time::deltaTime, 0.0f, 1.0f);
    engine::Transform* t = transform();
    t->SetPositionAndRotation(glm::mix(t->position(), state.position, f),
                              glm::slerp(t->rotation(), state.rotation, f));
}

// A runner joins per frame, so removals grow as 1, 2, 3: six frames last about three updates. It
// ends when the time is up or the stack is empty.
engine::Seq VehicleRewind::PlaybackRunner() {
    double elapsed = 0;
    while (elapsed < rewindDuration && !stateStack.empty()) {
        Rewind();
        elapsed += engine::Time::deltaTime;
        co_await engine::NextFrame();
    }
    SnapToInitialPlace();
}

void VehicleRewind::SnapToInitialPlace() {
    transform()->SetPositionAndRotation(initialPosition, initialRotation);
    isRewinding = false;
}

void VehicleRewind::Fields(engine::FieldVisitor& v) {
    v.Field("canRecordState", canRecordState);
    // Resizing first gives the entries a place to be read into.
    v.ObjectList(
        "stateStack", [this] { return stateStack.size(); }, [this](size_t n) { stateStack.resize(n); },
        [this](size_t i, engine::FieldVisitor& e) {
            e.Field("position", stateStack[i].position);
            e.Field("rotation", stateStack[i].rotation);
        });
    v.Field("isRewinding", isRewinding);
    v.Field("rewindSpeed", rewindSpeed);
    v.Field("rewindDuration", rewindDuration);
    v.Field("initialPosition", initialPosition);
    v.Field("initialRotation", initialRotation);
}

ENGINE_REGISTER_COMPONENT(VehicleRewind);

}  // namespace lotbreak
