#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
#include "engine/World.h"
#include "game/levelflow/DialogueManager.h"
#include "sdk/AdRequestLog.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/Steering.h"

// The test world of the game's suites: a fresh process per test on the game's content, an in-memory
// store, the test clock at 2026-01-01T12:00:00, seed 1, the platform and the stand-ins at their
// defaults, and a private folder for files a test writes. Helpers boot the app as the window does,
// run frames or seconds, tap and click by name, and read what the player would see.
class GameTestWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Content::SetRoot(LOTBREAK_DEFAULT_CONTENT);
        engine::SettingsStore::Open(":memory:");
        engine::ResetProcessState();
        engine::ScriptablePlatform::Scripted().Clear();
        engine::Clock::SetTest(engine::Clock::FromDateTime({2026, 1, 1, 12, 0, 0}));
        engine::Random::Seed(1);
        dir_ = std::filesystem::temp_directory_path() /
               ("lotbreak-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        engine::ResetProcessState();
        engine::ScriptablePlatform::Scripted().Clear();
        engine::SettingsStore::Open(":memory:");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string WriteFile(const std::string& name, const std::string& text) {
        auto path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }

    static void Frames(int n) { engine::Engine::RunFrames(static_cast<uint64_t>(n)); }
    static void Run(double seconds) { engine::Engine::RunSeconds(seconds); }

    // Starts the app at the loading scene (one frame).
    static void Boot() {
        engine::SceneManager::LoadScene("Loading");
        engine::Engine::RunFrames(1);
    }
    // Boots and runs until start-up has left the loading scene, at most `limit` seconds.
    static void BootToFirstScene(double limit = 20) {
        Boot();
        for (double t = 0; t < limit && engine::SceneManager::activeSceneName() == "Loading"; t += 1.0 / 60)
            engine::Engine::RunFrames(1);
    }

    // A tap on the active object NAME, delivered in one frame.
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
    // Presses the active button named NAME, or else the active one bound to the method NAME, in one
    // frame (as the runner's `click`).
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

    static engine::GameObject* Find(const std::string& name) { return engine::World::FindByName(name); }
    template <class T>
    static T* Get(const std::string& name) {
        auto* g = Find(name);
        return g ? g->GetComponent<T>() : nullptr;
    }
    static bool Active(const std::string& name) {
        auto* g = Find(name);
        return g && g->activeInHierarchy();
    }
    static std::string TextOf(const std::string& name) {
        auto* t = Get<engine::Text>(name);
        return t ? t->text : "<no text " + name + ">";
    }
    static std::string Dialogue() {
        auto* d = lotbreak::DialogueManager::Instance.get();
        return d ? d->ShownText() : "<no dialogue manager>";
    }
    static int Events(const std::string& name) { return sdk::FirebaseAnalytics::Count(name); }
    static int AdRequests(const std::string& placement) { return sdk::AdRequestLog::Count(placement); }
    static int SoundsPlayed(const std::string& clip) {
        const auto& played = engine::Audio::Played();
        return static_cast<int>(std::count(played.begin(), played.end(), clip));
    }
    static bool LogHas(const std::string& text) { return engine::Log::Contains(text); }
    static int StoredInt(const std::string& key) { return engine::SettingsStore::Current().GetInt(key, -1); }
    static sdk::Steering& Steer() { return sdk::Steering::Current(); }

    std::filesystem::path dir_;
};
