/*
 * Switches one object by whether the unlock level has been reached, and a second one by whether
 * the player is exactly on it.
 */
#include "game/menu/LockedImage.h"

#include "engine/Registry.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {
namespace {
long long LevelNumber() {
    return UserData::LevelNumber();
}
}  // namespace

void LockedImage::Awake() {
    // Without a set target the component switches its own object.
    if (!obj) obj = gameObject();
}

void LockedImage::Start() {
    // Below the unlock level obj is left in the state the scene gave it.
    if (LevelNumber() >= unlockLevel)
        if (auto* target = obj.get()) target->SetActive(turnOn);
    if (objSpecificLevel) StartSequence(ShowSpecificLevelObject());
}

engine::Seq LockedImage::ShowSpecificLevelObject() {
    // Hidden during the wait, so it can't show for a level that is about to change.
    TurnOffHand();
    co_await engine::Wait(kSpecificLevelDelay);
    // Read after the wait: on the visit after a won level the map has advanced the index by now.
    const bool onLevel = LevelNumber() == unlockLevel;
    // With unlockLevel 20 and turnOn set, it shows at level 20 only; with turnOn off, it is hidden
    // at 20 and shown at 21.
    if (auto* second = objSpecificLevel.get()) second->SetActive(onLevel == turnOn);
}

void LockedImage::TurnOffHand() {
    if (auto* second = objSpecificLevel.get()) second->SetActive(false);
}

void LockedImage::Fields(engine::FieldVisitor& v) {
    v.Field("obj", obj);
    v.Field("objSpecificLevel", objSpecificLevel);
    v.Field("unlockLevel", unlockLevel);
    v.Field("turnOn", turnOn);
}

void LockedImage::Methods(engine::MethodVisitor& v) {
    v.Method("TurnOffHand", [this] { TurnOffHand(); });
}

ENGINE_REGISTER_COMPONENT(LockedImage);

}  // namespace lotbreak
