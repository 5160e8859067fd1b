#include "game/levelflow/GameUIController.h"

#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/RectTransform.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/board/Vehicle.h"

namespace lotbreak {

void GameUIController::Awake() {
    engine::Time::timeScale = 1;
    Vehicle::canTakeInput = true;
    if (!Instance) Instance = this;
}

void GameUIController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameUIController::Fields(engine::FieldVisitor& v) {
    v.Field("levelNumberImage", levelNumberImage);
    v.Field("numOfMovesPanel", numOfMovesPanel);
    v.Field("levelNumberText", levelNumberText);
    v.Field("movesCountText", movesCountText);
}

void GameUIController::ShowLevelNumber(int number) {
    if (auto* text = levelNumberText.get()) text->SetText("Level " + std::to_string(number));
}

void GameUIController::SetNumberOfMovesPanel() {
    if (auto* image = levelNumberImage.get()) image->sprite = numOfMovesPanel;
    if (auto* moves = movesCountText.get()) moves->gameObject()->SetActive(true);
    if (auto* text = levelNumberText.get()) {
        text->fontSize = 26;
        if (auto* rect = text->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {0, -20};
    }
}

void GameUIController::TurnOffLevelNumberImage() {
    if (auto* image = levelNumberImage.get()) image->gameObject()->SetActive(false);
}

void GameUIController::SetMovesCountText(int movesCount) {
    if (auto* moves = movesCountText.get()) moves->SetText("moves: " + std::to_string(movesCount));
}

void GameUIController::ShowBossLevelScreen() {}

void GameUIController::ShowFailedScreen(bool, bool, bool) {}

void GameUIController::CompleteLevel() {}

void GameUIController::HintInfoSetActive(bool) {}

void GameUIController::HelicopterInfoSetActive(bool) {}

void GameUIController::StaticReset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(GameUIController);
static engine::StaticReset gameUIControllerReset("GameUIController", &GameUIController::StaticReset);

}  // namespace lotbreak
