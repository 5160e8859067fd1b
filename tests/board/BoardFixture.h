#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Clock.h"
#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/ProcessState.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/board/AllLevels.h"
#include "game/board/GameManager.h"
#include "game/board/LevelManager.h"
#include "game/board/Vehicle.h"
#include "game/playerdata/UserData.h"

// A fresh process per test on the real content: in-memory store, test clock, fixed seed. Levels can be
// given inline (they replace a level number's template for the test, as the runner's `level` does).
class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::SettingsStore::Open(":memory:");
        engine::Clock::SetTest(engine::Clock::FromDateTime({2026, 1, 1, 12, 0, 0}));
        engine::Random::Seed(1);
        engine::ScriptablePlatform::Scripted().Clear();
        engine::Content::SetRoot(LOTBREAK_DEFAULT_CONTENT);
        dir_ = std::filesystem::temp_directory_path() /
               ("lotbreak-board-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        engine::ResetProcessState();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string WriteFile(const std::string& name, const std::string& text) {
        auto path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // Makes `templateJson` the template of level `levelNumber`.
    void UseLevel(int levelNumber, const std::string& templateJson) {
        std::string error;
        std::string path = WriteFile("level_" + std::to_string(levelNumber) + ".json", templateJson);
        ASSERT_TRUE(lotbreak::AllLevels::UseTemplateFile(levelNumber, path, error)) << error;
    }
    // Plays level number `levelNumber` in the Game scene, run until its cars have started.
    void StartLevel(int levelNumber) {
        lotbreak::UserData::currentLevelIndex = levelNumber - 1;
        engine::SceneManager::LoadScene("Game");
        engine::Engine::RunFrames(2);
        ASSERT_TRUE(engine::SceneManager::lastLoadErrors().empty())
            << engine::SceneManager::lastLoadErrors()[0];
    }
    void Run(double seconds) { engine::Engine::RunSeconds(seconds); }
    void Frames(int n) { engine::Engine::RunFrames(n); }
    // A tap on the object NAME, delivered in one frame.
    void Tap(const std::string& name) {
        engine::GameObject* g = engine::World::FindByName(name, false);
        ASSERT_NE(g, nullptr) << "no active object " << name;
        engine::Input::QueueObjectTap(g);
        engine::Engine::Step();
    }
    void Key(const std::string& key) {
        engine::Input::QueueKeyDown(key);
        engine::Engine::Step();
    }
    static lotbreak::Vehicle* Car(const std::string& name) {
        engine::GameObject* g = engine::World::FindByName(name);
        return g ? g->GetComponent<lotbreak::Vehicle>() : nullptr;
    }
    static lotbreak::GameManager* Manager() { return lotbreak::GameManager::Instance.get(); }

    std::filesystem::path dir_;
};

// A format-1 template from car entries (JSON objects without the enclosing list).
inline std::string Template(const std::string& cars, const std::string& extra = "") {
    return R"({"format": 1, "position": [0, 0, 0], "vehicles": [)" + cars + "]" + extra + "}";
}

// A Forward car at (x, 0, z) facing +z whose route leaves the board upwards.
inline std::string ForwardCar(const std::string& name, float x, float z) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
           R"(], "yaw": 0, "directionType": "Forward", "waypoints": [[)" + std::to_string(x) + ", 0, 9], [" +
           std::to_string(x) + ", 0, 30]]}";
}
