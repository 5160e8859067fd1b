#pragma once
#include <gtest/gtest.h>

#include "GameTestWorld.h"

#include <algorithm>
#include <string>

#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/ProcessState.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "sdk/AdRequestLog.h"
#include "sdk/FirebaseAnalytics.h"

// The game's scenes (see GameTestWorld). Scenes are reached the way the app reaches them: boot at the loading
// scene, then load by name.
class GameSceneTest : public GameTestWorld {
  protected:
    static engine::SettingsStore& Store() { return engine::SettingsStore::Current(); }

    // A relaunch: every static back to its start value, the store kept.
    static void Relaunch() { engine::ResetProcessState(); }

    // Boots (once per launch) and opens `scene`, running until its components have started.
    static void Open(const std::string& scene) {
        if (engine::SceneManager::activeSceneName().empty() ||
            engine::SceneManager::activeSceneName() == "Loading") {
            engine::SceneManager::LoadScene("Loading");
            for (int i = 0; i < 60 * 20 && engine::SceneManager::activeSceneName() != "MainMenu" &&
                            engine::SceneManager::activeSceneName() != "Game";
                 ++i)
                engine::Engine::RunFrames(1);
        }
        if (engine::SceneManager::activeSceneName() != scene) {
            engine::SceneManager::LoadScene(scene);
            engine::Engine::RunFrames(1);
        }
        engine::Engine::RunFrames(1);
    }
    // Presses the active button named `name`, else the active one bound to the method `name`, as a tap
    // would, and runs the frame. False when there is none or it is not interactable (the world's
    // Click insists on one).
    static bool Click(const std::string& name) {
        engine::Button* chosen = nullptr;
        for (engine::GameObject* g : engine::World::Objects()) {
            auto* b = g->GetComponent<engine::Button>();
            if (!b || !g->activeInHierarchy() || g->isDestroyed()) continue;
            if (g->name == name) {
                chosen = b;
                break;
            }
            if (!chosen && b->BindsMethod(name)) chosen = b;
        }
        bool pressed = chosen && chosen->Press();
        Frames(1);
        return pressed;
    }
};
