#pragma once
#include <gtest/gtest.h>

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

// A fresh process on the game's content, booted at the loading scene as the window is (so the
// services, sound and message objects are there), then the level scene for a chosen level number.
// Levels are small inline boards of Forward cars, so rewards are known.
class LevelFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::SettingsStore::Open(":memory:");
        engine::Clock::SetTest(engine::Clock::FromDateTime({2026, 1, 1, 12, 0, 0}));
        engine::Random::Seed(1);
        engine::ScriptablePlatform::Scripted().Clear();
        engine::Content::SetRoot(LOTBREAK_DEFAULT_CONTENT);
        dir_ = std::filesystem::temp_directory_path() /
               ("lotbreak-levelflow-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        engine::ResetProcessState();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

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
        auto path = dir_ / ("level_" + std::to_string(levelNumber) + ".json");
        std::ofstream(path) << R"({"format": 1, "position": [0, 0, 0], "vehicles": [)" + list + "]}";
        std::string error;
        ASSERT_TRUE(lotbreak::AllLevels::UseTemplateFile(levelNumber, path.string(), error)) << error;
    }

    // Boots with a stored record at level `levelNumber` (and `coins`), then plays that level;
    // `beforeLevel` runs between start-up and the level scene (the menu has run by then).
    void Play(int levelNumber, int coins = 0, int cars = 3, const std::function<void()>& beforeLevel = {}) {
        UseCars(levelNumber, cars);
        auto& store = engine::SettingsStore::Current();
        store.SetInt(lotbreak::UserData::prefs_currentLevelIndex, levelNumber - 1);
        store.SetInt(lotbreak::UserData::prefs_coins, coins);
        engine::SceneManager::LoadScene("Loading");
        engine::Engine::RunFrames(1);
        for (int i = 0; i < 60 * 30 && engine::SceneManager::activeSceneName() == "Loading"; ++i)
            engine::Engine::RunFrames(1);
        ASSERT_NE(engine::SceneManager::activeSceneName(), "Loading") << "start-up did not finish";
        if (beforeLevel) beforeLevel();
        if (engine::SceneManager::activeSceneName() != "Game") engine::SceneManager::LoadScene("Game");
        engine::Engine::RunFrames(2);
        ASSERT_EQ(engine::SceneManager::activeSceneName(), "Game");
        ASSERT_NE(Ui(), nullptr);
        ASSERT_EQ(lotbreak::UserData::currentLevelIndex, levelNumber - 1);
        startedAt_ = engine::Time::time;
    }

    static void Run(double seconds) { engine::Engine::RunSeconds(seconds); }
    // Runs until `seconds` of game time have passed since the level scene started.
    void RunUntilLevelTime(double seconds) {
        while (engine::Time::time < startedAt_ + seconds - 1e-9) engine::Engine::Step();
    }
    static void Frames(int n) { engine::Engine::RunFrames(static_cast<uint64_t>(n)); }

    // Presses the active button named NAME, or else the active one bound to the method NAME.
    static void Click(const std::string& name) {
        engine::Button* chosen = nullptr;
        for (engine::GameObject* g : engine::World::Objects()) {
            if (g->isDestroyed() || !g->activeInHierarchy()) continue;
            auto* b = g->GetComponent<engine::Button>();
            if (!b) continue;
            if (g->name == name) {
                chosen = b;
                break;
            }
            if (!chosen && b->BindsMethod(name)) chosen = b;
        }
        ASSERT_NE(chosen, nullptr) << "no active button " << name;
        engine::Input::QueueButtonPress(chosen);
        engine::Engine::Step();
    }
    static void Tap(const std::string& name) {
        engine::GameObject* g = engine::World::FindByName(name, false);
        ASSERT_NE(g, nullptr) << "no active object " << name;
        engine::Input::QueueObjectTap(g);
        engine::Engine::Step();
    }
    static void Key(const std::string& key) {
        engine::Input::QueueKeyDown(key);
        engine::Engine::Step();
    }

    static lotbreak::GameUIController* Ui() { return lotbreak::GameUIController::Instance.get(); }
    static lotbreak::GameManager* Manager() { return lotbreak::GameManager::Instance.get(); }
    static lotbreak::Vehicle* Car(const std::string& name) {
        engine::GameObject* g = engine::World::FindByName(name);
        return g ? g->GetComponent<lotbreak::Vehicle>() : nullptr;
    }
    static bool Active(const std::string& name) {
        engine::GameObject* g = engine::World::FindByName(name);
        return g && g->activeInHierarchy();
    }
    static std::string Dialogue() {
        auto* dm = lotbreak::DialogueManager::Instance.get();
        return dm ? dm->ShownText() : "<no dialogue manager>";
    }
    static int Events(const std::string& name) { return sdk::FirebaseAnalytics::Count(name); }
    static int AdRequests(const std::string& placement) { return sdk::AdRequestLog::Count(placement); }
    static int SoundsPlayed(const std::string& clip) {
        const auto& played = engine::Audio::Played();
        return static_cast<int>(std::count(played.begin(), played.end(), clip));
    }
    static int StoredInt(const std::string& key) { return engine::SettingsStore::Current().GetInt(key, -1); }
    static sdk::Steering& Steer() { return sdk::Steering::Current(); }

    std::filesystem::path dir_;
    double startedAt_ = 0;
};
