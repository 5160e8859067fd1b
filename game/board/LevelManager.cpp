#include "game/board/LevelManager.h"

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/SceneBuilder.h"
#include "engine/SceneManager.h"
#include "engine/ScriptMethods.h"
#include "engine/SettingsStore.h"
#include "engine/Transform.h"
#include "game/board/AllLevels.h"
#include "game/board/GameManager.h"
#include "game/board/Vehicle.h"
#include "game/levelflow/DialogueManager.h"
#include "game/levelflow/GameUIController.h"
#include "game/levelflow/LevelSequenceManager.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {
namespace {
constexpr double kUnusableLevelMessageTime = 2.0;

void ShowMessage(const std::string& text) {
    if (auto* dialogue = DialogueManager::Instance.get()) dialogue->ShowDialogueBox(text);
}
}  // namespace

void LevelManager::Awake() {
    if (!Instance) Instance = this;
}

void LevelManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelManager::Start() {
    StartLevel();
}

void LevelManager::StartLevel() {
    if (LevelSequenceManager::IsInBossSequence(UserData::LevelNumber())) {
        Vehicle::canTakeInput = false;
        if (auto* ui = GameUIController::Instance.get()) ui->ShowBossLevelScreen();
    }
    StartLevelCallBack();
}

void LevelManager::StartLevelCallBack() {
    const long long number = UserData::LevelNumber();
    levelNumber = number > maxNumberOfLevels ? maxNumberOfLevels + 1 : static_cast<int>(number);
    if (UserData::isChallengeLevel) SetupChallengeMode();
    if (levelNumber > maxNumberOfLevels)
        levelNumber = engine::Random::Range(randomLevelIndexMin, randomLevelIndexMax);

    engine::GameObject* copy = PlaceLevel(levelNumber);
    if (!copy) copy = PlaceStandIn();
    if (copy) {
        engine::Transform* vehiclesChild = copy->transform()->Find("Vehicles");
        if (auto* ground = engine::GameObject::FindWithTag("Ground")) {
            ground->transform()->SetParent(copy->transform(), true);
            ground->transform()->SetLocalPosition(engine::Vec3(0));
        }
        if (!vehiclesChild)
            engine::Log::Error("Level " + std::to_string(levelNumber) +
                               ": the placed level has no \"Vehicles\" child");
        else if (auto* gm = GameManager::Instance.get())
            gm->SetVehicles(vehiclesChild->gameObject());
    }

    auto* ui = GameUIController::Instance.get();
    if (!ui) return;
    ui->ShowLevelNumber(UserData::LevelNumber());
    if (UserData::currentLevelIndex >= 10) ui->SetNumberOfMovesPanel();
}

void LevelManager::SetupChallengeMode() {
    levelNumber = UserData::currentChallengeLevelIndex;
    if (auto* ui = GameUIController::Instance.get()) ui->TurnOffLevelNumberImage();
}

void LevelManager::StartLevelAtIndex(int index) {
    UserData::currentLevelIndex = index;
    engine::SettingsStore::Current().SetInt(UserData::prefs_currentLevelIndex, index);
}

// A copy of the level's template at the template's position, without rotation. A level without a
// usable template is a data fault: the board stays empty and the log says which level and why.
engine::GameObject* LevelManager::PlaceLevel(int number) {
    auto* catalogue = AllLevels::Instance.get();
    if (!catalogue) {
        engine::Log::Error("Level " + std::to_string(number) +
                           " cannot be placed: the scene has no AllLevels");
        return nullptr;
    }
    std::string file, error;
    const engine::Json* expanded = catalogue->Template(number, file, error);
    if (!expanded) {
        engine::Log::Error(error);
        return nullptr;
    }
    auto result = engine::SceneBuilder::BuildOne(*expanded, nullptr, file, "");
    for (const auto& e : result.errors) engine::Log::Error("Level " + std::to_string(number) + ": " + e);
    if (result.roots.empty()) return nullptr;
    placedLevel_ = result.roots.front();
    return placedLevel_.get();
}

// A level whose template is missing or broken must not leave the player before an empty board: the
// nearest lower level that places stands in for it (the level number and progress stay as they are).
// With none at all the player is told and taken back to the menu.
engine::GameObject* LevelManager::PlaceStandIn() {
    for (int other = levelNumber - 1; other >= 1; --other) {
        if (engine::GameObject* copy = PlaceLevel(other)) {
            engine::Log::Warning("Level " + std::to_string(levelNumber) +
                                 " is played on the board of level " + std::to_string(other));
            ShowMessage("This level could not be loaded: here is another board");
            return copy;
        }
    }
    ShowMessage("This level could not be loaded");
    Vehicle::canTakeInput = false;
    Invoke("BackToMenuAfterUnusableLevel", kUnusableLevelMessageTime,
           [] { engine::SceneManager::LoadScene("MainMenu"); });
    return nullptr;
}

void LevelManager::Fields(engine::FieldVisitor& v) {
    v.Field("maxNumberOfLevels", maxNumberOfLevels);
    v.Field("levelNumber", levelNumber);
    v.Field("randomLevelIndexMin", randomLevelIndexMin);
    v.Field("randomLevelIndexMax", randomLevelIndexMax);
}

void LevelManager::Methods(engine::MethodVisitor& v) {
    v.MethodInt("StartLevelAtIndex", [this](int index) { StartLevelAtIndex(index); });
}

void LevelManager::StaticReset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(LevelManager);
static engine::StaticReset levelManagerReset("LevelManager", &LevelManager::StaticReset);
// No caller in the game; a control (or a script) may start the board at a level.
static const engine::ScriptMethods levelManagerMethods("LevelManager", [](engine::ScriptMethods::Table& t) {
    t.Add("StartLevelAtIndex", &LevelManager::StartLevelAtIndex);
});

}  // namespace lotbreak
