/*
 * Keeps the counts of cars and moves for the running level and tells the level screen when either
 * runs out. SetVehicles must come first, since it derives both counts from the placed cars. After
 * that each subtraction updates its count and checks for the end: no cars left completes the
 * level, no moves left fails it.
 */
#include "game/board/GameManager.h"

#include "engine/Input.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "game/board/TrafficMovesText.h"
#include "game/board/Vehicle.h"
#include "game/levelflow/GameUIController.h"

namespace lotbreak {

void GameManager::Awake() {
    // The first manager to wake holds Instance, and OnDestroy clears it only for that holder, so
    // removing a second one does not disturb it.
    if (!Instance) Instance = this;
    movingVehicleWillCollide = false;
    currentCollisionNum = 0;
}

void GameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameManager::Update() {
    if (engine::Input::GetKeyDown("T")) {
        if (auto* ui = GameUIController::Instance.get()) ui->CompleteLevel();
    }
}

void GameManager::SetVehicles(engine::GameObject* container) {
    vehicles = container;
    // Each direct child counts as one car, so the container must hold nothing else. A null
    // container gives 0 cars without ending the level, as only SubtractNumOfVehicles checks for
    // that.
    vehiclesCount = container ? container->transform()->childCount() : 0;
    currentTotalVehicles = vehiclesCount;
    SetTotalNumberOfMoves();
}

void GameManager::SetTotalNumberOfMoves() {
    // With the default of 10 additional moves, 12 cars give 22 moves.
    SetNumberOfMoves(vehiclesCount + additionalMoves);
}

// Stores and shows the count only; a value of 0 set here does not fail the level.
void GameManager::SetNumberOfMoves(int moves) {
    movesCount = moves;
    if (auto* ui = GameUIController::Instance.get()) ui->SetMovesCountText(movesCount);
}

void GameManager::SubtractNumberOfMoves(int modifier) {
    SetNumberOfMoves(movesCount - modifier);
    // The notice is for losses of more than one move at once; an ordinary single move passes
    // without it.
    if (modifier > 1) {
        if (auto* notice = TrafficMovesText::instance.get()) notice->TurnOnMovesText();
    }
    // The count can drop below zero: 3 moves less 5 gives -2, which is also what the screen is
    // sent. Hence the test is <= 0.
    if (movesCount <= 0) {
        if (auto* ui = GameUIController::Instance.get()) ui->ShowFailedScreen(false, false, true);
        Vehicle::canTakeInput = false;
    }
}

void GameManager::SubtractNumOfVehicles() {
    vehiclesCount -= 1;
    if (vehiclesCount <= 0) {
        if (auto* ui = GameUIController::Instance.get()) ui->CompleteLevel();
    }
}

void GameManager::Fields(engine::FieldVisitor& v) {
    v.Field("maxSpeed", maxSpeed);
    v.Field("hitForceOnOtherVehicle", hitForceOnOtherVehicle);
    v.Field("rewindSpeed", rewindSpeed);
    v.Field("rewindDuration", rewindDuration);
    v.Field("vehicles", vehicles);
    v.Field("vehiclesCount", vehiclesCount);
    v.Field("movesCount", movesCount);
    v.Field("additionalMoves", additionalMoves);
    v.Field("normalVehicleColliderSize", normalVehicleColliderSize);
}

void GameManager::Methods(engine::MethodVisitor& v) {
    v.MethodInt("SetNumberOfMoves", [this](int moves) { SetNumberOfMoves(moves); });
    v.MethodInt("SubtractNumberOfMoves", [this](int modifier) { SubtractNumberOfMoves(modifier); });
    v.Method("SubtractNumOfVehicles", [this] { SubtractNumOfVehicles(); });
}

void GameManager::StaticFields(engine::FieldVisitor& v) {
    v.Field("movingVehicleWillCollide", movingVehicleWillCollide);
    v.Field("currentTotalVehicles", currentTotalVehicles);
    v.Field("currentCollisionNum", currentCollisionNum);
}

// Statics outlive the component, so they need their own way back to the starting values.
void GameManager::StaticReset() {
    Instance = nullptr;
    movingVehicleWillCollide = false;
    currentTotalVehicles = 0;
    currentCollisionNum = 0;
}

ENGINE_REGISTER_COMPONENT(GameManager);
static engine::StaticReset gameManagerReset("GameManager", &GameManager::StaticReset);

}  // namespace lotbreak
