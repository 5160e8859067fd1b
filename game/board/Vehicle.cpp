/*
 * Drives a tapped car along its list of points, one Update step at a time, and handles what
 * interrupts the drive: a crash, a failed level or the helicopter. A tap tests the route with rays
 * and sets canMove; Update then advances currentWaypoint to the last point, where the car is
 * counted off the board and fades out. A crash stops the drive through movementRestriction, pushes
 * the parked car and starts a delayed sequence that rewinds this car and restores the other. The
 * static movingVehicleWillCollide links the cars: a tap on a blocked route raises it, and further
 * taps are ignored until a crash reset or a finished route clears it.
 */
#include "game/board/Vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Platform.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/board/CoinForce.h"
#include "game/board/GameManager.h"
#include "game/board/Helicopter.h"
#include "game/board/HelicopterManager.h"
#include "game/board/HintsManager.h"
#include "game/board/Pedestrian.h"
#include "game/board/TrafficSignal.h"
#include "game/board/VehicleRewind.h"
#include "game/levelflow/GameUIController.h"
#include "game/playerdata/UserData.h"
#include "game/services/Kestrova.h"

namespace lotbreak {
namespace {

using engine::Vec3;

void LogThroughServices(const std::string& text) {
    Kestrova::log(text);
}

// One step of at most maxStep towards the goal, never past it: from 0 to 10 with step 3 gives 3,
// while from 9 the remaining distance of 1 is under the step and gives exactly 10.
Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    Vec3 delta = to - from;
    float distance = glm::length(delta);
    if (distance <= maxStep || distance < 1e-9f) return to;
    return from + delta / distance * maxStep;
}

// Heading and roll of a rotation with its pitch removed. A turn about the vertical alone (a car on
// flat ground: x and z exactly 0) has none, and is kept without the round trip through angles.
engine::Quat WithoutPitch(const engine::Quat& q) {
    if (q.x == 0 && q.z == 0) return q;
    Vec3 euler = engine::EulerFromQuat(q);
    euler.x = 0;
    return engine::QuatFromEuler(euler);
}

// Constraints of a body during a crash: the push may slide it over the ground and turn it, but it
// can neither change height nor pitch.
constexpr int kFreedForCrash = engine::FreezePositionY | engine::FreezeRotationX;

}  // namespace

// GameManager's speed and hit force replace the values set on the car itself. Without a
// GameManager the car keeps its own.
void Vehicle::Start() {
    if (auto* gm = GameManager::Instance.get()) {
        maxSpeed = gm->maxSpeed;
        hitForceOnOtherVehicle = gm->hitForceOnOtherVehicle;
    }
    rb = GetComponent<engine::RigidBody>();
    boxCollider = GetComponent<engine::BoxCollider>();
    vehicleRewind = GetComponent<VehicleRewind>();
    audioSource = GetComponent<engine::AudioSource>();
    mainCamera = engine::Camera::main();

    ToggleDirectionSprite(static_cast<int>(directionType), true);
    // Taken before any driving, because the drive steers towards this height instead of the height
    // of the points.
    initialYPosition = transform()->position().y;
    // Must come before SetNormalCollider, which copies this size into the box.
    if (auto* gm = GameManager::Instance.get()) normalColliderSize = gm->normalVehicleColliderSize;
    SetNormalCollider();
    if (levelFailOnCollision) ApplyCollisionLimit();
}

// The limit itself still counts as easy: with the defaults, level 20 allows 5 collisions and level
// 21 allows 3. Start calls this only when collisions can fail the level; otherwise
// maxCollisionsAllowed keeps its own value.
void Vehicle::ApplyCollisionLimit() {
    maxCollisionsAllowed =
        UserData::LevelNumber() > easyCollisionLevelLimit ? numOfCollisions_hard : numOfCollisions_easy;
}

void Vehicle::Update() {
    if (canMove && !movementRestriction) {
        // The check covers a car without any points, whose currentWaypoint of 0 would already be
        // outside the list.
        if (currentWaypoint >= 0 && currentWaypoint < static_cast<int>(vehicleWaypoints.size()))
            MoveTowardsWaypoint(vehicleWaypoints[currentWaypoint]);
        // Runs after the step so that isRaycastHit belongs to the new place when OnContactBegin
        // reads it. While movement is restricted the last answer stays.
        LookAhead();
    }
    // The flag is set before the sound setting is looked at, so a car that leaves the view with
    // sound off uses up its one coin sound too. The crash reset does not clear it.
    if (!coinSoundPlayed && IsOutsideCameraView()) {
        coinSoundPlayed = true;
        PlayCoinSound();
    }
    // The cheap flags come first: the rays of the route check are cast only while a hint is being
    // searched and no car has been found yet.
    if (HintsManager::checkAvailability && !HintsManager::availableVehicle && CheckAvailablityForMovement()) {
        if (auto* hints = HintsManager::Instance.get()) hints->SetAvailableVehicle(this);
    }
}

// The early returns come before any side effect, so a refused tap costs no move, plays nothing and
// leaves the info panels as they are.
void Vehicle::OnTap() {
    if (!canTakeInput) return;
    if (HelicopterManager::canHelicopterMove) return;
    if (GameManager::movingVehicleWillCollide) return;
    if (auto* ui = GameUIController::Instance.get()) {
        ui->HelicopterInfoSetActive(false);
        ui->HintInfoSetActive(false);
    }
    // With the helicopter ready, the tap picks this car instead of driving it, so it returns
    // before the move is charged and before canMove is set.
    if (HelicopterManager::canPickupVehicle) {
        StartHelicopterPickup();
        return;
    }
    if (auto* glow = hintGlow.get()) glow->SetActive(false);
    if (UserData::isVibrate) engine::Platform::Get().HeavyHaptic();
    // Below index 11 a tap is free; from 11 on, each accepted driving tap costs one move, whether
    // or not the route turns out to be clear.
    if (UserData::currentLevelIndex >= 11) {
        if (auto* gm = GameManager::Instance.get()) gm->SubtractNumberOfMoves(1);
    }
    // Measured from the parked place, before the car starts. On a clear route the flag is false
    // and other cars can be tapped while this one drives.
    GameManager::movingVehicleWillCollide = !CheckAvailablityForMovement();
    PlayCarDrivingSound();
    canMove = true;
}

// Each call does one of three things: step towards the point, switch to the next point, or finish
// the route. The threshold is compared with the squared distance, so the default of 2 means the
// point counts as reached at about 1.41 units.
void Vehicle::MoveTowardsWaypoint(const Vec3& waypoint) {
    engine::Transform* t = transform();
    Vec3 position = t->position();
    Vec3 delta = position - waypoint;
    float squaredDistance = glm::dot(delta, delta);
    int lastIndex = static_cast<int>(vehicleWaypoints.size()) - 1;
    if (squaredDistance > waypointStoppingDistance && !hasReachedFinalWaypoint) {
        // Frames are recorded only from here on, so a car that has not yet driven has nothing to
        // play back.
        if (auto* rewind = vehicleRewind.get()) rewind->canRecordState = true;
        currentSpeed = maxSpeed;
        // The point supplies x and z only; the height stays that of the parked car. At speed 50
        // and a frame of 0.02 s the step is 1 unit.
        Vec3 target(waypoint.x, initialYPosition, waypoint.z);
        t->SetPosition(MoveTowards(position, target, currentSpeed * engine::Time::deltaTime));
        RotateTowardsWaypoint(waypoint);
    } else if (currentWaypoint < lastIndex) {
        // The sequence gets the index of the point just reached by value, because currentWaypoint
        // moves on in the next line while the sequence may still be waiting.
        StartSequence(AlignToWaypoint(currentWaypoint));
        currentWaypoint++;
        ToggleDirectionSprite(static_cast<int>(directionType), false);
    } else {
        // This branch runs again in later frames while the sound fades. hasReachedFinalWaypoint,
        // set below, lets the car be counted off only once, so it has to be tested before it is
        // set.
        if (!hasReachedFinalWaypoint) {
            if (auto* gm = GameManager::Instance.get()) gm->SubtractNumOfVehicles();
        }
        StopVehicleSoundAndDestroy();
        if (auto* rewind = vehicleRewind.get()) rewind->canRecordState = false;
        // Opens the board for the next tap without waiting for the fade to end.
        GameManager::movingVehicleWillCollide = false;
        hasReachedFinalWaypoint = true;
    }
}

// Turns part of the way each frame: with rotationSpeed 50, a frame of 0.01 s covers half of the
// remaining angle, and one of 0.02 s or longer covers it fully. The cap at 1 keeps a slow frame
// from turning past the target.
void Vehicle::RotateTowardsWaypoint(const Vec3& waypoint) {
    engine::Transform* t = transform();
    Vec3 direction = waypoint - t->position();
    // Standing on the point itself there is nothing to look at; keep the heading.
    if (glm::dot(direction, direction) < 1e-12f) return;
    engine::Quat target = engine::LookRotation(direction);
    float factor = std::min(1.0f, rotationSpeed * engine::Time::deltaTime);
    t->SetRotation(WithoutPitch(glm::slerp(t->rotation(), target, factor)));
}

// Puts the car exactly on the reached point, facing along the next leg, which removes the gap left
// by the stopping distance. The wait shrinks with speed, 0.002 s at speed 50, and a speed of 0
// skips the division.
engine::Seq Vehicle::AlignToWaypoint(int reachedWaypoint) {
    co_await engine::Wait(maxSpeed > 0 ? 0.1 / maxSpeed : 0.0);
    int next = reachedWaypoint + 1;
    if (reachedWaypoint < 0 || next >= static_cast<int>(vehicleWaypoints.size())) co_return;
    // The references are taken after the wait and no wait follows, so a change of the list in
    // between cannot leave them dangling.
    const Vec3& from = vehicleWaypoints[reachedWaypoint];
    const Vec3& to = vehicleWaypoints[next];
    engine::Transform* t = transform();
    t->SetRotation(engine::LookRotation(to - from, Vec3(0, 1, 0)));
    t->SetPosition(Vec3(from.x, t->position().y, from.z));
}

// Hides the five arrows first and then sets the chosen one, so at most one is visible. The array
// order has to match the numeric values of DirectionType, since callers cast the enum to this
// index; a number outside 0 to 4 falls back to the forward arrow.
void Vehicle::ToggleDirectionSprite(int type, bool activate) {
    engine::Ref<engine::GameObject>* sprites[] = {&forwardSprite, &reverseRightSprite, &reverseLeftSprite,
                                                  &rightSprite, &leftSprite};
    for (auto* sprite : sprites)
        if (auto* g = sprite->get()) g->SetActive(false);
    int index = (type >= 0 && type < 5) ? type : 0;
    if (auto* g = sprites[index]->get()) g->SetActive(activate);
}

// The border applies to the left and bottom edges only. With a border of 10 and a width of 1080, x
// = 10 is outside and x = 1079 is inside. Without a camera the answer is false, so no coin sound
// is triggered.
bool Vehicle::IsObjectOutsideCameraView(const Vec3& worldPosition) {
    engine::Camera* camera = mainCamera.get();
    if (!camera) {
        // Once per car: the log is kept in memory, and a line every frame for every car would pile up.
        if (!cameraMissingLogged_) LogThroughServices("Main camera is not found.");
        cameraMissingLogged_ = true;
        return false;
    }
    Vec3 screen = camera->WorldToScreenPoint(worldPosition);
    return screen.x <= screenBorder || screen.x >= static_cast<float>(engine::Screen::width) ||
           screen.y < screenBorder || screen.y >= static_cast<float>(engine::Screen::height);
}

bool Vehicle::IsOutsideCameraView() {
    engine::Camera* camera = mainCamera.get();
    // The missing camera is left to the plain test, which logs it. The key below reads the
    // camera's transform and needs a real one.
    if (!camera) return IsObjectOutsideCameraView(transform()->position());
    // Neither the car nor the camera moved, nor the view changed: the answer stands.
    const ViewTest key{camera,
                       transform()->ChangeStamp(),
                       camera->transform()->ChangeStamp(),
                       engine::Screen::width,
                       engine::Screen::height,
                       camera->orthographic,
                       camera->orthographicSize,
                       camera->fieldOfView,
                       screenBorder};
    if (lastViewTestValid_ && key == lastViewTest_) return lastOutsideView_;
    lastViewTest_ = key;
    lastViewTestValid_ = true;
    lastOutsideView_ = IsObjectOutsideCameraView(transform()->position());
    return lastOutsideView_;
}

void Vehicle::SetNormalCollider() {
    if (auto* box = boxCollider.get()) {
        box->SetSize(normalColliderSize);
        box->SetCenter(Vec3(0));
    }
}

void Vehicle::PlayCarDrivingSound() {
    if (!UserData::isSound) return;
    if (auto* source = audioSource.get()) {
        source->clip = carDrivingSound;
        source->Play();
    }
}

void Vehicle::PlayCoinSound() {
    if (!UserData::isSound) return;
    if (auto* source = coinAudioSource.get()) source->Play();
}

// The coin starts unrotated at the car and is sent 5 units of force against the car's heading. An
// empty prefab spawns nothing, and a coin without CoinForce stays where it appears.
void Vehicle::SpawnCoinSprite() {
    if (coinPrefab.empty()) return;
    engine::GameObject* coin = engine::World::InstantiateNumbered(coinPrefab);
    if (!coin) return;
    coin->transform()->SetPositionAndRotation(transform()->position(), engine::Quat(1, 0, 0, 0));
    if (auto* force = coin->GetComponent<CoinForce>()) force->Move(transform()->forward() * -5.0f);
}

void Vehicle::PlayCarCrashSound() {
    if (!UserData::isSound) return;
    // Played without assigning clip, which stays the driving sound.
    if (auto* source = audioSource.get()) source->PlayOneShot(carCrashingSound);
}

// Asked for again in each frame at the final point and also callable by name; the flag keeps a
// second fade from starting on the same car.
void Vehicle::StopVehicleSoundAndDestroy() {
    if (fadeStarted_) return;
    fadeStarted_ = true;
    StartSequence(FadeOutAndDestroy());
}

// The factor 0.5 makes the fade last twice fadeOutDuration: the default 0.1 gives 0.2 s. With
// frames of 0.05 s, progress goes 0.25, 0.5, 0.75 and the volume falls to 75, 50 and 25 percent of
// its start; at 1 the loop ends. The car is destroyed even when it has no audio source.
engine::Seq Vehicle::FadeOutAndDestroy() {
    engine::AudioSource* source = audioSource.get();
    const float startVolume = source ? source->volume : 0;
    double progress = 0;
    while (true) {
        progress += engine::Time::deltaTime * 0.5 / std::max(fadeOutDuration, 1e-6f);
        if (progress >= 1 - 1e-6) break;
        // Fetched anew in each round, since the source may be gone after a wait between frames.
        if (auto* s = audioSource.get()) s->SetVolume(startVolume * static_cast<float>(1 - progress));
        co_await engine::NextFrame();
    }
    if (auto* s = audioSource.get()) s->SetVolume(0);
    engine::World::Destroy(gameObject());
}

void Vehicle::RestrictMovement(bool givenMoveRestrictionState) {
    movementRestriction = givenMoveRestrictionState;
}

void Vehicle::GlowVehicle() {
    if (auto* glow = hintGlow.get()) glow->SetActive(true);
}

// Notes whether a car stands within raycastMaxDistance straight ahead. OnContactBegin needs this
// to tell driving into a car from being touched at the side or from behind.
void Vehicle::LookAhead() {
    engine::Transform* t = transform();
    engine::RaycastHit hit;
    isRaycastHit = engine::Physics::Raycast(t->position(), t->forward(), raycastMaxDistance, hit) &&
                   hit.gameObject && hit.gameObject->CompareTag("Vehicle");
}

// The direction decides how many legs are tested: one for straight ahead, two for a turn, three
// for a reverse turn. A value outside the enum counts as blocked.
bool Vehicle::CheckAvailablityForMovement() {
    switch (directionType) {
        case DirectionType::Forward:
            return CheckAvailabilityOnOneWayPoint();
        case DirectionType::Right:
        case DirectionType::Left:
            return CheckAvailabilityOnTwoWaypoints();
        case DirectionType::ReverseRight:
        case DirectionType::ReverseLeft:
            return CheckAvailabilityOnThreeWaypoints();
    }
    return false;
}

// A route too short for its type counts as blocked: the missing legs cannot be checked.
bool Vehicle::CheckAvailabilityOnOneWayPoint() {
    if (vehicleWaypoints.empty()) return false;
    return !VehicleFound(transform()->position(), vehicleWaypoints[0]);
}

// The first leg starts at the car's present place, the second at the first point. Both must be
// clear, so a car standing just around the corner blocks the route too.
bool Vehicle::CheckAvailabilityOnTwoWaypoints() {
    if (vehicleWaypoints.size() < 2) return false;
    bool first = VehicleFound(transform()->position(), vehicleWaypoints[0]);
    bool second = VehicleFound(vehicleWaypoints[0], vehicleWaypoints[1]);
    return !first && !second;
}

bool Vehicle::CheckAvailabilityOnThreeWaypoints() {
    if (vehicleWaypoints.size() < 3) return false;
    bool first = VehicleFound(transform()->position(), vehicleWaypoints[0]);
    bool second = VehicleFound(vehicleWaypoints[0], vehicleWaypoints[1]);
    bool third = VehicleFound(vehicleWaypoints[1], vehicleWaypoints[2]);
    return !first && !second && !third;
}

// The target gives only the direction; the ray has no end there. With the target 5 units away, a
// car 9 units away on the same line is still found. A hit on something not tagged Vehicle counts
// as clear, and so does a leg of no length, which has no direction to cast along.
bool Vehicle::VehicleFound(const Vec3& origin, const Vec3& target) {
    Vec3 direction = target - origin;
    float length = glm::length(direction);
    if (length < 1e-6f) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, direction / length, engine::Physics::kInfinity, hit)) return false;
    return hit.gameObject && hit.gameObject->CompareTag("Vehicle");
}

// Sorts contacts by tag. A pedestrian fails the level at once, a closed signal costs moves, and a
// vehicle goes through the further tests below before it counts as a crash.
void Vehicle::OnContactBegin(const engine::Contact& contact) {
    engine::GameObject* other = contact.other;
    if (!other) return;
    if (other->CompareTag("Pedestrian")) {
        ShowFailScreen(true, false, false);
        if (auto* walker = other->GetComponent<Pedestrian>()) walker->canMove = false;
    }
    if (other->CompareTag("Traffic Signal")) {
        auto* rewind = vehicleRewind.get();
        auto* signal = other->GetComponent<TrafficSignal>();
        // A car played back through a closed signal is not charged again; driving through it costs
        // 2 moves.
        if (!(rewind && rewind->isRewinding) && signal && !signal->isOpen) {
            if (auto* gm = GameManager::Instance.get()) gm->SubtractNumberOfMoves(2);
        }
    }
    if (!other->CompareTag("Vehicle") || !canMove) return;
    // A car already stopped by its crash does not crash again when the push makes it touch the other
    // car a second time: that would remember the pushed car where the push left it, not where it stood.
    if (movementRestriction) return;
    auto* otherCar = other->GetComponent<Vehicle>();
    if (!otherCar) return;
    // Two cars that are both driving do not crash into each other; the other one has to be parked
    // or stopped.
    if (otherCar->canMove && !otherCar->movementRestriction) return;
    if (!isRaycastHit) return;

    if (levelFailOnCollision) {
        // The count is shared by the cars of the board, while the limit is held per car. With a
        // limit of 5, the fifth crash shows the fail screen.
        GameManager::currentCollisionNum += 1;
        if (GameManager::currentCollisionNum >= maxCollisionsAllowed) ShowFailScreen(false, true, false);
        engine::Log::Debug("GameManager.currentCollisionNum: " +
                           std::to_string(GameManager::currentCollisionNum));
    }
    PlayCarCrashSound();
    if (auto* smoke = smokeParticle.get()) smoke->Play();
    FreeBodyForCrash(rb.get());
    // From here Update neither drives nor looks ahead, so the car stays at the crash until the
    // delayed reset.
    movementRestriction = true;
    HitOtherVehicle(otherCar);
    // Set after the other car's place has been stored and before the reset starts, because
    // RestoreOtherVehicle does nothing without it.
    otherVehicleResetPending_ = true;
    StartSequence(SetToInitialState());
}

void Vehicle::FreeBodyForCrash(engine::RigidBody* body) {
    if (body) body->SetConstraints(kFreedForCrash);
}

void Vehicle::LockBody(engine::RigidBody* body) {
    if (!body) return;
    body->SetConstraints(engine::FreezeAll);
    // A locked body keeps no motion from the push for the next time it is freed.
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
}

// Stores where the other car stands before pushing it, as the reset puts it back exactly there.
// Its movementRestriction keeps it from driving off if it is tapped in the meantime.
void Vehicle::HitOtherVehicle(Vehicle* vehicle) {
    if (!vehicle) return;
    otherVehicle = vehicle;
    engine::Transform* ot = vehicle->transform();
    otherVehicleInitialPosition = ot->position();
    otherVehicleInitialEulerAngles = ot->eulerAngles();
    vehicle->movementRestriction = true;
    Vec3 offset = ot->position() - transform()->position();
    float distance = glm::length(offset);
    // Two centres in the same spot give no direction; the push is then zero instead of a division
    // by zero.
    Vec3 direction = distance > 0.00001f ? offset / distance : Vec3(0);
    if (auto* body = vehicle->rb.get()) {
        FreeBodyForCrash(body);
        // The force is scaled by the frame time: 100 at 0.02 s gives an impulse of 2.
        body->AddImpulse(direction * hitForceOnOtherVehicle * engine::Time::deltaTime);
    }
}

// Leaves the crash visible for initialStateSetupDelay seconds, then returns both cars to the state
// before the tap. The fields are reset so that the next tap drives the route from its first point.
// canTakeInput is left alone, so a fail screen shown by the crash keeps the board closed.
engine::Seq Vehicle::SetToInitialState() {
    co_await engine::Wait(initialStateSetupDelay);
    if (auto* rewind = vehicleRewind.get()) {
        rewind->StartRewind();
        // Recording stops here, or the car would add frames again once the playback is over.
        rewind->canRecordState = false;
    }
    RestoreOtherVehicle();
    ToggleDirectionSprite(static_cast<int>(directionType), true);
    currentWaypoint = 0;
    currentSpeed = 0;
    canMove = false;
    movementRestriction = false;
    hasReachedFinalWaypoint = false;
    LockBody(rb.get());
    GameManager::movingVehicleWillCollide = false;
}

// Called by the delayed reset and by a helicopter pickup. Whichever comes first clears the flag,
// so the later call cannot move the other car again.
void Vehicle::RestoreOtherVehicle() {
    if (!otherVehicleResetPending_) return;
    otherVehicleResetPending_ = false;
    auto* other = otherVehicle.get();
    // A car the helicopter carries stays below it.
    if (!other || other->carriedByHelicopter_) return;
    SetOtherVehicleToInitialTransform();
    LockBody(other->rb.get());
    other->movementRestriction = false;
}

void Vehicle::SetOtherVehicleToInitialTransform() {
    if (auto* other = otherVehicle.get())
        other->transform()->SetPositionAndRotation(otherVehicleInitialPosition,
                                                   engine::QuatFromEuler(otherVehicleInitialEulerAngles));
}

// Closes input for the whole board, but stops only this car. The three flags tell the screen which
// cause to show.
void Vehicle::ShowFailScreen(bool isPedestrian, bool isCollisions, bool isNumOfMoves) {
    canTakeInput = false;
    movementRestriction = true;
    if (auto* ui = GameUIController::Instance.get())
        ui->ShowFailedScreen(isPedestrian, isCollisions, isNumOfMoves);
}

// Only names this car as the target and releases the helicopter; the car is attached later in
// PickupVehicleWithHelicopter. Meanwhile OnTap ignores taps because canHelicopterMove is set.
void Vehicle::StartHelicopterPickup() {
    // A car past its last point has already been counted off the board.
    if (hasReachedFinalWaypoint) return;
    HelicopterManager::helicopterTarget = transform();
    HelicopterManager::canHelicopterMove = true;
}

// Takes the car out of the drive, the rewind and physics before hanging it under the helicopter.
// Without a helicopter nothing is changed.
void Vehicle::PickupVehicleWithHelicopter(engine::GameObject* helicopter) {
    if (!helicopter) return;
    // The car it hit is put back now: stopping this car's crash reset below must not strand it.
    RestoreOtherVehicle();
    // Nothing of the drive (alignment, crash reset, rewind) may move the car while it hangs below.
    StopAllSequences();
    carriedByHelicopter_ = true;
    if (auto* rewind = vehicleRewind.get()) {
        rewind->StopAllSequences();
        // Stopping the sequences also stops the runners that would have cleared this flag.
        rewind->isRewinding = false;
        rewind->canRecordState = false;
        rewind->SetEnabled(false);
    }
    canMove = false;
    LockBody(rb.get());
    // With its box off, the carried car neither touches others nor blocks the rays of their route
    // checks.
    if (auto* box = boxCollider.get()) box->SetEnabled(false);
    if (auto* source = audioSource.get()) source->Stop();
    transform()->SetParent(helicopter->transform(), true);
    // Replaces this car as the target with the helicopter's initialTransform.
    if (auto* heli = helicopter->GetComponent<Helicopter>())
        HelicopterManager::helicopterTarget = heli->initialTransform.get();
    HelicopterManager::isVehiclePickedUp = true;
}

// A lifted car never reaches its last point, so it is counted off here. StartHelicopterPickup
// refuses finished cars, which keeps one car from being counted twice.
void Vehicle::RemoveVehicleFromHelicopter() {
    if (auto* gm = GameManager::Instance.get()) gm->SubtractNumOfVehicles();
    HelicopterManager::ResetValues();
    engine::World::Destroy(gameObject());
}

// Hands the public state to a visitor by name. The private flags, such as the pending reset and
// the started fade, are not included.
void Vehicle::Fields(engine::FieldVisitor& v) {
    v.Field("vehicleWaypoints", vehicleWaypoints);
    v.Field("initialStateSetupDelay", initialStateSetupDelay);
    v.Enum("directionType", directionType, DirectionTypeNames());
    v.Field("forwardSprite", forwardSprite);
    v.Field("reverseRightSprite", reverseRightSprite);
    v.Field("reverseLeftSprite", reverseLeftSprite);
    v.Field("rightSprite", rightSprite);
    v.Field("leftSprite", leftSprite);
    v.Field("hintGlow", hintGlow);
    v.Field("coinPrefab", coinPrefab);
    v.Field("carDrivingSound", carDrivingSound);
    v.Field("carCrashingSound", carCrashingSound);
    v.Field("coinAudioSource", coinAudioSource);
    v.Field("smokeParticle", smokeParticle);
    v.Field("currentWaypoint", currentWaypoint);
    v.Field("canMove", canMove);
    v.Field("movementRestriction", movementRestriction);
    v.Field("hasReachedFinalWaypoint", hasReachedFinalWaypoint);
    v.Field("coinSoundPlayed", coinSoundPlayed);
    v.Field("otherVehicleInitialEulerAngles", otherVehicleInitialEulerAngles);
    v.Field("otherVehicleInitialPosition", otherVehicleInitialPosition);
    v.Field("normalColliderSize", normalColliderSize);
    v.Field("otherVehicle", otherVehicle);
    v.Field("rb", rb);
    v.Field("boxCollider", boxCollider);
    v.Field("mainCamera", mainCamera);
    v.Field("vehicleRewind", vehicleRewind);
    v.Field("audioSource", audioSource);
    v.Field("hitForceOnOtherVehicle", hitForceOnOtherVehicle);
    v.Field("waypointStoppingDistance", waypointStoppingDistance);
    v.Field("rotationSpeed", rotationSpeed);
    v.Field("currentSpeed", currentSpeed);
    v.Field("maxSpeed", maxSpeed);
    v.Field("initialYPosition", initialYPosition);
    v.Field("fadeOutDuration", fadeOutDuration);
    v.Field("raycastMaxDistance", raycastMaxDistance);
    v.Field("isRaycastHit", isRaycastHit);
    v.Field("maxCollisionsAllowed", maxCollisionsAllowed);
    v.Field("screenBorder", screenBorder);
}

// Offers three methods under fixed names. The lambdas hold this and must not be called after the
// car is destroyed.
void Vehicle::Methods(engine::MethodVisitor& v) {
    v.Method("GlowVehicle", [this] { GlowVehicle(); });
    v.Method("SpawnCoinSprite", [this] { SpawnCoinSprite(); });
    v.Method("StopVehicleSoundAndDestroy", [this] { StopVehicleSoundAndDestroy(); });
}

void Vehicle::StaticFields(engine::FieldVisitor& v) {
    v.Field("canTakeInput", canTakeInput);
    v.Field("levelFailOnCollision", levelFailOnCollision);
    v.Field("numOfCollisions_easy", numOfCollisions_easy);
    v.Field("numOfCollisions_hard", numOfCollisions_hard);
    v.Field("easyCollisionLevelLimit", easyCollisionLevelLimit);
}

// Repeats the initial values of the header; a default changed in one place has to be changed in
// the other. Values set through StaticFields are lost here.
void Vehicle::StaticReset() {
    canTakeInput = true;
    levelFailOnCollision = false;
    numOfCollisions_easy = 5;
    numOfCollisions_hard = 3;
    easyCollisionLevelLimit = 20;
}

ENGINE_REGISTER_COMPONENT(Vehicle);
static engine::StaticReset vehicleReset("Vehicle", &Vehicle::StaticReset);

}  // namespace lotbreak
