#pragma once
#include <gtest/gtest.h>

#include "GameTestWorld.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/Audio.h"
#include "engine/Button.h"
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
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/board/AllLevels.h"
#include "game/board/GameManager.h"
#include "game/board/Vehicle.h"
#include "game/levelflow/DialogueManager.h"
#include "game/levelflow/GameUIController.h"
#include "game/playerdata/UserData.h"
#include "sdk/AdRequestLog.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/Steering.h"

// The game booted at the loading scene as the window is (so the services, sound and message objects
// are there; see GameTestWorld), then the level scene for a chosen level number.
// Levels are small inline boards of Forward cars, so rewards are known.
class LevelFlowTest : public GameTestWorld {
  protected:
    // Level `levelNumber` as a board of `cars` Forward cars in a column, each free to leave.
    void UseCars(int levelNumber, int cars) {
        std::string list;
        for (int i = 0; i < cars; ++i) {
            float x = -4.0f + 2.0f * static_cast<float>(i);
            std::string xs = std::to_string(x);
            if (i) list += ",";
            list += R"({"name": "Car_)" + std::to_string(i + 1) + R"(", "position": [)" + xs +
                    R"(, 0, 0], "yaw": 0, "directionType": "Forward", "waypoints": [[)" + xs + ", 0, 9], [" +
                    xs + ", 0, 30]]}";
        }
        std::string path = WriteFile("level_" + std::to_string(levelNumber) + ".json",
                                     R"({"format": 1, "position": [0, 0, 0], "vehicles": [)" + list + "]}");
        std::string error;
        ASSERT_TRUE(lotbreak::AllLevels::UseTemplateFile(levelNumber, path, error)) << error;
    }

    // Boots with a stored record at level `levelNumber` (and `coins`), then plays that level;
    // `beforeLevel` runs between start-up and the level scene (the menu has run by then).
    void Play(int levelNumber, int coins = 0, int cars = 3, const std::function<void()>& beforeLevel = {}) {
        UseCars(levelNumber, cars);
        auto& store = engine::SettingsStore::Current();
        store.SetInt(lotbreak::UserData::prefs_currentLevelIndex, levelNumber - 1);
        store.SetInt(lotbreak::UserData::prefs_coins, coins);
        BootToFirstScene(30);
        ASSERT_NE(engine::SceneManager::activeSceneName(), "Loading") << "start-up did not finish";
        if (beforeLevel) beforeLevel();
        if (engine::SceneManager::activeSceneName() != "Game") engine::SceneManager::LoadScene("Game");
        engine::Engine::RunFrames(2);
        ASSERT_EQ(engine::SceneManager::activeSceneName(), "Game");
        ASSERT_NE(Ui(), nullptr);
        ASSERT_EQ(lotbreak::UserData::currentLevelIndex, levelNumber - 1);
        startedAt_ = engine::Time::time;
    }

    // Runs until `seconds` of game time have passed since the level scene started.
    void RunUntilLevelTime(double seconds) {
        while (engine::Time::time < startedAt_ + seconds - 1e-9) engine::Engine::Step();
    }
    static lotbreak::GameUIController* Ui() { return lotbreak::GameUIController::Instance.get(); }
    static lotbreak::GameManager* Manager() { return lotbreak::GameManager::Instance.get(); }
    static lotbreak::Vehicle* Car(const std::string& name) {
        engine::GameObject* g = engine::World::FindByName(name);
        return g ? g->GetComponent<lotbreak::Vehicle>() : nullptr;
    }
    double startedAt_ = 0;
};
