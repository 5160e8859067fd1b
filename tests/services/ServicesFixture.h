#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/ProcessState.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"
#include "sdk/AdDisplay.h"
#include "sdk/AdRequestLog.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/Steering.h"

// A fresh process with the stand-ins at their defaults, the game's content, an in-memory store and
// the test clock; the app is booted at the loading scene as the window does.
class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Content::SetRoot(LOTBREAK_DEFAULT_CONTENT);
        engine::SettingsStore::Open(":memory:");
        engine::ResetProcessState();
        engine::ScriptablePlatform::Scripted().Clear();
        engine::Clock::SetTest(engine::Clock::FromDateTime({2026, 1, 1, 12, 0, 0}));
    }
    void TearDown() override {
        engine::ResetProcessState();
        engine::ScriptablePlatform::Scripted().Clear();
        engine::SettingsStore::Open(":memory:");
    }

    static void Boot() {
        engine::SceneManager::LoadScene("Loading");
        engine::Engine::RunFrames(1);
    }
    // Boots and runs until start-up has left the loading scene (at most `limit` seconds).
    static void BootToFirstScene(double limit = 20) {
        Boot();
        for (double t = 0; t < limit && engine::SceneManager::activeSceneName() == "Loading"; t += 1.0 / 60)
            engine::Engine::RunFrames(1);
    }
    static void Run(double seconds) { engine::Engine::RunSeconds(seconds); }
    static void Frames(int n) { engine::Engine::RunFrames(static_cast<uint64_t>(n)); }

    static lotbreak::Kestrova& K() { return *lotbreak::Kestrova::Instance.get(); }
    static lotbreak::FirebaseManager& Fm() { return *lotbreak::FirebaseManager::Instance.get(); }
    static sdk::Steering& Steer() { return sdk::Steering::Current(); }
    static engine::ScriptablePlatform& Device() { return engine::ScriptablePlatform::Scripted(); }

    static int LogCount(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::Log::Lines()) n += line.text.find(text) != std::string::npos;
        return n;
    }
    static bool LogHas(const std::string& text) { return LogCount(text) > 0; }
    static int EventCount(const std::string& name) { return sdk::FirebaseAnalytics::Count(name); }
    static const sdk::AnalyticsEvent* LastEvent() {
        const auto& events = sdk::FirebaseAnalytics::Events();
        return events.empty() ? nullptr : &events.back();
    }
    static bool Active(const std::string& name) {
        auto* g = engine::World::FindByName(name);
        return g && g->activeInHierarchy();
    }
};
