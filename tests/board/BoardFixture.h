#pragma once
#include <gtest/gtest.h>

#include "GameTestWorld.h"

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

// The board on the game's content (see GameTestWorld). Levels can be given inline (they replace a level
// number's template for the test, as the runner's `level` does).
class BoardTest : public GameTestWorld {
  protected:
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
    static lotbreak::Vehicle* Car(const std::string& name) {
        engine::GameObject* g = engine::World::FindByName(name);
        return g ? g->GetComponent<lotbreak::Vehicle>() : nullptr;
    }
    static lotbreak::GameManager* Manager() { return lotbreak::GameManager::Instance.get(); }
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
