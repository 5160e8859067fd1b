/*
 * Shows the info screens that belong to the player's current level and freezes the board while
 * they are up. Start looks for matching entries, stops cars and pedestrians and opens the screen;
 * the close button's handler hides the screens and lets the board move again. Both directions go
 * through SetBoardMoving, so what was stopped and what is released stay the same kinds of object.
 */
#include "game/menu/InfoScreensManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "game/board/Pedestrian.h"
#include "game/board/Vehicle.h"
#include "game/levelflow/SoundManager.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {

void InfoScreensManager::Start() {
    // The normal level number, also while a challenge level is played.
    const long long level = UserData::LevelNumber();
    // The search doesn't stop at the first match: two entries with the same level number both
    // open.
    for (size_t i = 0; i < infoScreens.size(); ++i) {
        const InfoScreen& entry = infoScreens[i];
        if (entry.levelNumber != level) continue;
        auto* screen = entry.screen.get();
        // Without its screen there would be no close button, and the board would stay frozen.
        if (!screen) {
            engine::Log::Error("InfoScreensManager: info screen " + std::to_string(i + 1) + " of level " +
                               std::to_string(level) + " has no screen; the board is left free");
            continue;
        }
        SetBoardMoving(false);
        if (auto* sound = SoundManager::Instance.get()) sound->PlayInfoPanelSound();
        screen->SetActive(true);
    }
}

// Every entry is hidden, not just the open one, and an entry without a screen still releases the
// board.
void InfoScreensManager::OnClickCloseScreen() {
    for (const InfoScreen& entry : infoScreens) {
        if (auto* screen = entry.screen.get()) screen->SetActive(false);
        SetBoardMoving(true);
    }
}

// Vehicles share one static input flag, while each pedestrian has its own, so the world's objects
// have to be searched for them.
void InfoScreensManager::SetBoardMoving(bool moving) {
    Vehicle::canTakeInput = moving;
    for (engine::GameObject* g : engine::World::Objects()) {
        if (g->isDestroyed()) continue;
        if (auto* pedestrian = g->GetComponent<Pedestrian>()) pedestrian->canMove = moving;
    }
}

void InfoScreensManager::Fields(engine::FieldVisitor& v) {
    v.ObjectList(
        "infoScreens", [this] { return infoScreens.size(); }, [this](size_t n) { infoScreens.resize(n); },
        [this](size_t i, engine::FieldVisitor& e) {
            e.Field("screen", infoScreens[i].screen);
            e.Field("levelNumber", infoScreens[i].levelNumber);
        });
}

void InfoScreensManager::Methods(engine::MethodVisitor& v) {
    v.Method("OnClickCloseScreen", [this] { OnClickCloseScreen(); });
}

ENGINE_REGISTER_COMPONENT(InfoScreensManager);

}  // namespace lotbreak
