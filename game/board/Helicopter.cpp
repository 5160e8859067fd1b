#include "game/board/Helicopter.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/board/HelicopterManager.h"
#include "game/board/Vehicle.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {
namespace {

using engine::Quat;
using engine::Vec3;

// Normalised linear interpolation along the shorter arc.
Quat Nlerp(Quat from, Quat to, float t) {
    if (glm::dot(from, to) < 0) to = -to;
    Quat q(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
           from.z + (to.z - from.z) * t);
    float length = glm::length(q);
    return length > 1e-9f ? q / length : to;
}

}  // namespace

void Helicopter::Start() {
    if (!initialTransform) {
        // Without a home point a lifted car would have nowhere to go: home is where the helicopter stands.
        engine::Log::Error("Helicopter \"" + gameObject()->name +
                           "\": no home point (initialTransform); using its own place");
        engine::GameObject* home = engine::World::Create(gameObject()->name + "Home");
        home->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
        initialTransform = home->transform();
    }
}

void Helicopter::Update() {
    if (HelicopterManager::canHelicopterMove) {
        engine::Transform* target = HelicopterManager::helicopterTarget.get();
        if (!HelicopterManager::isVehiclePickedUp && target) {
            // A car past its last point is already counted off and about to go.
            Vehicle* car = target->gameObject()->GetComponent<Vehicle>();
            if (car && car->hasReachedFinalWaypoint) target = nullptr;
        }
        if (!target && !HelicopterManager::isVehiclePickedUp) {
            // The chosen car left the board before the helicopter got there: fly home empty.
            HelicopterManager::helicopterTarget = initialTransform.get();
            target = initialTransform.get();
        }
        if (target) Fly(target);
    } else if (engine::Transform* home = initialTransform.get()) {
        // Waiting at home: settle back to the home point's heading instead of staying turned the
        // way the last flight came in.
        float factor = std::min(1.0f, rotationSpeed * engine::Time::deltaTime);
        transform()->SetRotation(Nlerp(transform()->rotation(), home->rotation(), factor));
    }
    UpdateSound();
}

void Helicopter::Fly(engine::Transform* target) {
    engine::Transform* t = transform();
    Vec3 offset = target->position() - t->position();
    float distance = glm::length(offset);
    Vec3 direction = distance < 0.00001f ? Vec3(0) : offset / distance;
    t->SetPosition(t->position() + direction * moveSpeed * engine::Time::deltaTime);

    Vec3 level = target->position() - t->position();
    level.y = 0;
    if (glm::dot(level, level) > 1e-12f) {
        Quat look = engine::LookRotation(glm::normalize(level));
        float factor = std::min(1.0f, rotationSpeed * engine::Time::deltaTime);
        t->SetRotation(Nlerp(t->rotation(), look, factor));
    }

    if (glm::length(target->position() - t->position()) < stoppingDistance) Arrive(target);
}

void Helicopter::Arrive(engine::Transform* target) {
    Vehicle* car = target->gameObject()->GetComponent<Vehicle>();
    if (car && !HelicopterManager::isVehiclePickedUp) {
        currentPickedUpVehicle = car;
        car->PickupVehicleWithHelicopter(gameObject());
    } else if (HelicopterManager::isVehiclePickedUp) {
        Vehicle* carried = currentPickedUpVehicle.get();
        currentPickedUpVehicle = nullptr;
        if (carried)
            carried->RemoveVehicleFromHelicopter();
        else
            HelicopterManager::ResetValues();
    } else {
        // Home again with nothing on board (the chosen car had gone).
        HelicopterManager::ResetValues();
    }
}

void Helicopter::UpdateSound() {
    engine::AudioSource* source = helicopterSource.get();
    if (!source) return;
    // The switch in the settings silences the helicopter like every other sound of the board.
    bool wanted = HelicopterManager::canHelicopterMove && UserData::isSound;
    if (wanted && !source->isPlaying())
        source->Play();
    else if (!wanted && source->isPlaying())
        source->Stop();
}

void Helicopter::Fields(engine::FieldVisitor& v) {
    v.Field("initialTransform", initialTransform);
    v.Field("moveSpeed", moveSpeed);
    v.Field("rotationSpeed", rotationSpeed);
    v.Field("stoppingDistance", stoppingDistance);
    v.Field("helicopterSource", helicopterSource);
    v.Field("currentPickedUpVehicle", currentPickedUpVehicle);
}

ENGINE_REGISTER_COMPONENT(Helicopter);

}  // namespace lotbreak
