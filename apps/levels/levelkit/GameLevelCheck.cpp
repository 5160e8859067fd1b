/*
 * Plays a level template in the real game scene and reports where the game disagrees with what the
 * level should do. Place resets the engine and loads the template, and every check starts from it.
 * CheckCrashes taps each blocked car in turn and expects a crash followed by a return to the
 * starting places; CheckWin lets LevelPlayer play a fresh board to the end. The board lives in
 * global game state, so two checks cannot run side by side in one process.
 */
#include "GameLevelCheck.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "BoardModel.h"
#include "FreeWayCheck.h"
#include "LevelPlayer.h"
#include "engine/BoxCollider.h"
#include "engine/Clock.h"
#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ProcessState.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Transform.h"
#include "game/board/AllLevels.h"
#include "game/board/GameManager.h"
#include "game/board/Vehicle.h"
#include "game/board/VehicleRewind.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {

namespace {

// Level numbers the checks play a template as: no boss screen at either; taps are free at the first
// and spend moves at the second.
constexpr int kFreeTapLevel = 5;
constexpr int kMovesLevel = 13;
// 360 frames, which is 6 s at 60 frames a second.
constexpr int kCrashFrames = 60 * 6;
constexpr float kPlaceTolerance = 0.01f;

struct Pose {
    engine::Vec3 position;
    engine::Vec3 forward;
};

// Cars are keyed by object name, so names must be unique: a second car of the same name would
// replace the first. The pointers are good only until the engine steps again, as a step may
// destroy a car, so callers fetch a new map after stepping. Without a game manager or vehicle
// container the map is empty.
std::map<std::string, Vehicle*> LiveCars() {
    std::map<std::string, Vehicle*> out;
    auto* gm = GameManager::Instance.get();
    auto* container = gm ? gm->vehicles.get() : nullptr;
    if (!container) return out;
    for (auto* child : container->transform()->children()) {
        auto* go = child->gameObject();
        if (go->isDestroyed()) continue;
        if (auto* v = go->GetComponent<Vehicle>()) out[go->name] = v;
    }
    return out;
}

std::map<std::string, Pose> Poses() {
    std::map<std::string, Pose> out;
    for (auto& [name, v] : LiveCars()) out[name] = {v->transform()->position(), v->transform()->forward()};
    return out;
}

// At rest means that no collision is pending and no car is moving, restricted or rewinding. A
// board without cars also counts as at rest.
bool AtRest() {
    if (GameManager::movingVehicleWillCollide) return false;
    for (auto& [name, v] : LiveCars()) {
        if (v->canMove || v->movementRestriction) return false;
        if (auto* r = v->vehicleRewind.get(); r && r->isRewinding) return false;
    }
    return true;
}

std::string Where(const engine::Vec3& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", p.x, p.z);
    return buf;
}

}  // namespace

bool GameLevelCheck::Available(std::string& why) {
    if (std::filesystem::exists(engine::Content::PathOf("scenes/Game.json"))) return true;
    why = "the content has no level scene (scenes/Game.json)";
    return false;
}

bool GameLevelCheck::Place(const std::string& file, int levelNumber, std::string& error) const {
    // State left by an earlier placement would change how the level plays, so everything is reset
    // and the random seed fixed first. This empties the current settings store too, so call it
    // only where those settings may be lost.
    engine::ResetProcessState();
    engine::SettingsStore::Current().DeleteAll();
    engine::Clock::Reset();
    engine::Random::Seed(1);
    // The stored index counts from zero: level 5 is index 4. The index and the template are both
    // set before the scene loads.
    UserData::currentLevelIndex = levelNumber - 1;
    if (!AllLevels::UseTemplateFile(levelNumber, std::filesystem::absolute(file).string(), error))
        return false;
    engine::SceneManager::LoadScene("Game");
    // Cars may take some frames to appear, so up to 10 steps are run, ending early once the game
    // counts at least one.
    for (int i = 0; i < 10 && !(GameManager::Instance && GameManager::Instance->vehiclesCount > 0); ++i)
        engine::Engine::Step();
    // Scene faults are looked at before the car count, so that a broken scene is reported by its
    // cause and not merely as a board without cars.
    if (!engine::SceneManager::lastLoadErrors().empty()) {
        error = "the level scene has faults: " + engine::SceneManager::lastLoadErrors().front();
        return false;
    }
    if (!GameManager::Instance || GameManager::Instance->vehiclesCount <= 0) {
        error = "the game placed no cars";
        return false;
    }
    // The cars start (and find the camera) in the frames after the placement.
    engine::Engine::RunFrames(2);
    // The checks try every car on the board as it stands: cars a tutorial step keeps untappable
    // are unlocked, so their geometry is checked like any other's.
    for (auto& [name, v] : LiveCars())
        if (auto* box = v->gameObject()->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    return true;
}

std::vector<LevelFault> GameLevelCheck::Check(const std::string& file, const LevelTemplate& level) const {
    std::vector<LevelFault> out;
    // Each check places its own board, so the state in which the first one ends does not reach the
    // second.
    CheckCrashes(file, level, out);
    CheckWin(file, out);
    return out;
}

void GameLevelCheck::CheckCrashes(const std::string& file, const LevelTemplate& level,
                                  std::vector<LevelFault>& out) const {
    std::string error;
    if (!Place(file, kFreeTapLevel, error)) {
        out.push_back({"", "in the game: " + error});
        return;
    }
    // No car is ever removed from this model. That matches the board, because free cars are not
    // tapped and blocked ones must come back.
    BoardModel model(level);
    const auto start = Poses();
    bool fresh = true;
    for (int i = 0; i < static_cast<int>(level.vehicles.size()); ++i) {
        const std::string& name = level.vehicles[i].name;
        auto cars = LiveCars();
        // After a fault the board may not be as it started: begin again.
        if (!fresh || !cars.count(name) || !AtRest()) {
            if (!Place(file, kFreeTapLevel, error)) return;
            cars = LiveCars();
            fresh = true;
        }
        // A name missing from the map yields a null pointer here, which becomes a fault below.
        Vehicle* v = cars[name];
        if (!v) {
            out.push_back({name, "in the game: the car is not on the board"});
            continue;
        }
        const auto last = v->vehicleWaypoints.empty() ? engine::Vec3(0) : v->vehicleWaypoints.back();
        // A car whose route ends in view of the camera would stop or vanish before the player's
        // eyes.
        if (!v->IsObjectOutsideCameraView(last))
            out.push_back({name, "in the game: its last route point " + Where(last) + " is on the screen"});
        const bool free = v->CheckAvailablityForMovement();
        if (free != FreeWayCheck::IsFree(model, i))
            out.push_back({name, std::string("the game's free-way check calls it ") +
                                     (free ? "free" : "blocked") + ", the level model does not"});
        // Tapping a free car would take it off the board and change what blocks the cars after it.
        if (free) continue;

        const size_t faultsBefore = out.size();
        engine::Input::QueueObjectTap(v->gameObject());
        bool crashed = false, left = false, failed = false, back = false;
        for (int f = 0; f < kCrashFrames; ++f) {
            engine::Engine::Step();
            // Fetched anew after each step, because the tapped car may be gone by now.
            auto now = LiveCars();
            if (!now.count(name) || now[name]->hasReachedFinalWaypoint) {
                left = true;
                break;
            }
            // Input being switched off is read as the level having failed.
            if (!Vehicle::canTakeInput) {
                failed = true;
                break;
            }
            // The crash is remembered because the restriction is lifted again by the time the car
            // is back. Rest alone proves nothing: the board may also be at rest before the tap
            // takes effect.
            crashed = crashed || now[name]->movementRestriction;
            if (crashed && AtRest()) {
                back = true;
                break;
            }
        }
        if (left)
            out.push_back({name, "in the game: tapped while blocked, it drives off the board"});
        else if (failed)
            out.push_back({name, "in the game: its crash fails the level"});
        else if (!crashed)
            out.push_back({name, "in the game: tapped while blocked, it never crashes"});
        else if (!back)
            out.push_back({name, "in the game: after its crash it is not back in place within 6 s"});
        // Only faults found since the tap make the board suspect. An earlier one, such as a route
        // point on the screen, has not moved anything.
        fresh = out.size() == faultsBefore;
        if (!back) {
            fresh = false;
            continue;
        }
        engine::Engine::Step();
        // All cars are compared and not just the tapped one, since a crash may also shift the car
        // that was hit. For unit forward vectors the tolerance of 0.01 is a turn of about 0.6
        // degrees.
        for (const auto& [other, pose] : Poses()) {
            const auto& was = start.at(other);
            if (glm::length(pose.position - was.position) > kPlaceTolerance ||
                glm::length(pose.forward - was.forward) > kPlaceTolerance) {
                out.push_back({name, "in the game: after its crash " + other + " stands at " +
                                         Where(pose.position) + " instead of " + Where(was.position)});
                fresh = false;
            }
        }
    }
}

void GameLevelCheck::CheckWin(const std::string& file, std::vector<LevelFault>& out) const {
    std::string error;
    // Played at the level number where taps spend moves, so running out of moves can show up here.
    if (!Place(file, kMovesLevel, error)) {
        out.push_back({"", "in the game: " + error});
        return;
    }
    // The player is given no board: it works on the one just placed, so Place must have succeeded
    // first.
    const auto play = LevelPlayer().Play();
    if (play.result != "won")
        out.push_back({"", "in the game: tapping free cars does not win it (" + play.result + ")"});
    else if (play.crashes > 0)
        out.push_back({"", "in the game: " + std::to_string(play.crashes) +
                               " cars whose way the game called free crashed on the way"});
}

}  // namespace lotbreak
