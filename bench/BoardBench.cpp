#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ProcessState.h"
#include "engine/SceneBuilder.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/board/AllLevels.h"
#include "game/board/GameManager.h"
#include "game/board/Helicopter.h"
#include "game/board/HelicopterManager.h"
#include "game/board/HintsManager.h"
#include "game/playerdata/UserData.h"

namespace {

// 40 cars in 8 columns and 5 rows, each driving straight up; past the board the routes shuttle up and
// down off screen (templates keep within 100 units), so the tapped cars keep driving for the whole
// measurement (300 s of game time, more than the fixed iteration counts below).
std::string FortyCarLevel() {
    std::string cars;
    int n = 0;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 8; ++col) {
            float x = -4.375f + 1.25f * col, z = -7.0f + 3.0f * row;
            std::ostringstream car;
            car << (cars.empty() ? "" : ",") << R"({"name": "Car_)" << ++n << R"(", "position": [)" << x
                << ", 0, " << z << R"(], "directionType": "Forward", "waypoints": [[)" << x << ", 0, 9]";
            for (int leg = 0; leg < 200; ++leg) car << ", [" << x << ", 0, " << (leg % 2 ? 20 : 95) << "]";
            car << "]}";
            cars += car.str();
        }
    return R"({"format": 1, "vehicles": [)" + cars + "]}";
}

void UseFortyCarLevel(int levelNumber) {
    auto path = std::filesystem::temp_directory_path() /
                ("lotbreak-bench-40-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << FortyCarLevel();
    std::string error;
    if (!lotbreak::AllLevels::UseTemplateFile(levelNumber, path.string(), error))
        throw std::runtime_error(error);
    std::filesystem::remove(path);
}

void StartFortyCarBoard() {
    engine::ResetProcessState();
    engine::SettingsStore::Open(":memory:");
    engine::Content::SetRoot(LOTBREAK_DEFAULT_CONTENT);
    UseFortyCarLevel(2);
    lotbreak::UserData::currentLevelIndex = 1;
    engine::SceneManager::LoadScene("Game");
    engine::Engine::RunFrames(2);
}

}  // namespace

// One frame of a 40-car board while the four cars of the top row drive.
static void BM_BoardFrame40Cars4Driving(benchmark::State& state) {
    StartFortyCarBoard();
    for (int i = 37; i <= 40; ++i) {
        engine::Input::QueueObjectTap(engine::World::FindByName("Car_" + std::to_string(i)));
        engine::Engine::Step();
        lotbreak::GameManager::movingVehicleWillCollide = false;
    }
    engine::Engine::RunFrames(30);  // off the board and past the coin sound
    for (auto _ : state) engine::Engine::Step();
    engine::ResetProcessState();
}
BENCHMARK(BM_BoardFrame40Cars4Driving)->Iterations(10000);

// The same frame with the hint search on and never ending: with no booster to report to, every car
// runs its free-way check every frame, as on a board where no car can leave.
static void BM_BoardFrame40Cars4DrivingHintSearch(benchmark::State& state) {
    StartFortyCarBoard();
    for (int i = 37; i <= 40; ++i) {
        engine::Input::QueueObjectTap(engine::World::FindByName("Car_" + std::to_string(i)));
        engine::Engine::Step();
        lotbreak::GameManager::movingVehicleWillCollide = false;
    }
    engine::Engine::RunFrames(30);
    lotbreak::HintsManager::Instance = nullptr;
    lotbreak::HintsManager::checkAvailability = true;
    for (auto _ : state) engine::Engine::Step();
    engine::ResetProcessState();
}
BENCHMARK(BM_BoardFrame40Cars4DrivingHintSearch)->Iterations(10000);

// A helicopter flight over the 40-car board: out to a car, back home carrying it.
static void BM_BoardFrame40CarsHelicopterFlight(benchmark::State& state) {
    StartFortyCarBoard();
    // Slowed down so that the measured frames all fall within one flight (out and half way back).
    engine::World::FindByName("Helicopter")->GetComponent<lotbreak::Helicopter>()->moveSpeed = 1;
    lotbreak::HelicopterManager::canPickupVehicle = true;
    engine::Input::QueueObjectTap(engine::World::FindByName("Car_20"));
    engine::Engine::Step();
    for (auto _ : state) {
        if (!lotbreak::HelicopterManager::canHelicopterMove) state.SkipWithError("the flight ended");
        engine::Engine::Step();
    }
    engine::ResetProcessState();
}
BENCHMARK(BM_BoardFrame40CarsHelicopterFlight)->Iterations(900);

// Placing a 40-car level: building the copy from its template and the cars' set-up.
static void BM_PlaceLevel40Cars(benchmark::State& state) {
    StartFortyCarBoard();
    auto* catalogue = lotbreak::AllLevels::Instance.get();
    std::string file, error;
    const engine::Json* level = catalogue->Template(2, file, error);
    for (auto _ : state) {
        auto result = engine::SceneBuilder::BuildOne(*level, nullptr, file, "");
        engine::World::RunStarts();
        state.PauseTiming();
        engine::World::Destroy(result.roots.front());
        engine::World::RunDestroys();
        state.ResumeTiming();
    }
    engine::ResetProcessState();
}
BENCHMARK(BM_PlaceLevel40Cars)->Unit(benchmark::kMicrosecond);

// Building the game scene with its included files and destroying it again: arg 0
// reads every object from the parsed JSON, as a one-off build does; arg 1 builds from the kept
// template, as every level attempt after the first does.
static void BM_GameSceneBuild(benchmark::State& state) {
    engine::ResetProcessState();
    engine::SettingsStore::Open(":memory:");
    engine::Content::SetRoot(LOTBREAK_DEFAULT_CONTENT);
    const bool kept = state.range(0) != 0;
    const std::string path = engine::Content::PathOf("scenes/Game.json");
    std::string error;
    const engine::Json* scene = engine::Content::ReadJsonCached(path, error);
    if (!scene) {
        state.SkipWithError(error.c_str());
        return;
    }
    size_t objects = 0;
    for (auto _ : state) {
        auto result = kept ? engine::SceneBuilder::LoadSceneFile("Game")
                           : engine::SceneBuilder::Build((*scene)["objects"], nullptr, path, "/objects");
        state.PauseTiming();
        objects = engine::World::Objects().size();
        engine::World::DestroySceneObjects();
        engine::World::RunDestroys();
        scene = engine::Content::ReadJsonCached(path, error);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    engine::ResetProcessState();
}
BENCHMARK(BM_GameSceneBuild)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
