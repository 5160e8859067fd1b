#pragma once
#include <string>

#include "board/BoardFixture.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "game/board/Helicopter.h"
#include "game/board/HelicopterManager.h"
#include "game/board/HintsManager.h"
#include "game/levelflow/DialogueManager.h"
#include "sdk/AdRequestLog.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/Steering.h"

// The board with the app booted first (services facade, ads and analytics running), as a player
// reaches a level.
class BoostersTest : public BoardTest {
  protected:
    // Boots at the loading scene and runs until start-up has handed over (a first launch goes to the
    // level scene), then lets the first rewarded advertisement load.
    void Boot() {
        engine::SceneManager::LoadScene("Loading");
        engine::Engine::RunFrames(1);
        for (int frame = 0; frame < 20 * 60 && engine::SceneManager::activeSceneName() == "Loading"; ++frame)
            engine::Engine::RunFrames(1);
        ASSERT_EQ(engine::SceneManager::activeSceneName(), "Game");
        Run(1);
    }
    // Boots, then plays level `levelNumber` with the given stocks.
    void Play(int levelNumber, int hints = 3, int helicopters = 3) {
        Boot();
        lotbreak::UserData::numberOfHints = hints;
        lotbreak::UserData::numberOfHelicopters = helicopters;
        StartLevel(levelNumber);
    }
    // Runs frames until `done` holds (at most `seconds`); false when it never did.
    template <class F>
    bool RunUntil(F done, double seconds = 20) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    static lotbreak::HintsManager* Hints() { return lotbreak::HintsManager::Instance.get(); }
    static lotbreak::HelicopterManager* Heli() { return lotbreak::HelicopterManager::Instance.get(); }
    static lotbreak::Helicopter* Chopper() {
        auto* g = engine::World::FindByName("Helicopter");
        return g ? g->GetComponent<lotbreak::Helicopter>() : nullptr;
    }
    static bool Lit(const std::string& car) { return Car(car) && Car(car)->hintGlow->activeSelf(); }
};

// A car at (x, 0, z) facing down the screen whose route leaves the board downwards.
inline std::string DownCar(const std::string& name, float x, float z) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
           R"(], "yaw": 180, "directionType": "Forward", "waypoints": [[)" + std::to_string(x) +
           ", 0, -9], [" + std::to_string(x) + ", 0, -30]]}";
}
