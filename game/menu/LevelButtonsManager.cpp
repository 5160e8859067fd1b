/*
 * Fills the level map with buttons from the current level upwards and, after a won level, plays
 * the change to the next one. Start builds the map with the old index, so the first button is the
 * level just won and the second is the next. Update then sees the static playCompletedAnimation
 * flag, starts both buttons' fades, advances and stores the index, and clears the flag so that
 * this happens once.
 */
#include "game/menu/LevelButtonsManager.h"

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/SettingsStore.h"
#include "engine/VerticalLayout.h"
#include "engine/World.h"
#include "game/menu/UnlockManager.h"
#include "game/playerdata/RangeCheck.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {

void LevelButtonsManager::Start() {
    BuildMap();
}

void LevelButtonsManager::BuildMap() {
    auto* parent = levelButtonsParent.get();
    if (!parent) {
        engine::Log::Error("LevelButtonsManager: no levelButtonsParent; the level map stays empty");
        return;
    }
    const int first = UserData::currentLevelIndex;
    // Each level is an object on the map; a scene value far beyond a screenful is cut.
    numberOfLevels = RangeCheck::Clamp("LevelButtonsManager: numberOfLevels", numberOfLevels, 0, 1000);
    // With index 9 and 70 levels this makes LevelButton_10 to LevelButton_79.
    for (int i = first; i < first + numberOfLevels; ++i) {
        engine::GameObject* copy = engine::World::Instantiate(levelButtonPrefab, parent->transform());
        auto* button = copy ? copy->GetComponent<LevelButton>() : nullptr;
        if (!button) {
            engine::Log::Error("LevelButtonsManager: prefab \"" + levelButtonPrefab.name +
                               "\" has no LevelButton; the level map stays incomplete");
            // The copy is of no use without its component and is removed; buttons made before it
            // stay.
            if (copy) engine::World::Destroy(copy);
            return;
        }
        copy->name = "LevelButton_" + std::to_string(i + 1);
        button->SetLevelButton(i);
        // These two are kept for PlayCompletion. With fewer than two levels one or both stay
        // unset, and their animation is skipped.
        if (i == first) firstLevelButton = button;
        if (i == first + 1) secondLevelButton = button;
    }
    // The buttons stack from the bottom up: the bottom end shows the current level.
    if (auto* layout = parent->GetComponent<engine::VerticalLayout>()) layout->Rebuild();
    if (auto* scroll = scrollRect.get()) {
        // The layout is rebuilt before this because the scroll position is a fraction of the
        // content's height, with 0 as the bottom.
        scroll->verticalNormalizedPosition = 0;
        scroll->Apply();
    }
}

void LevelButtonsManager::Update() {
    if (playCompletedAnimation) PlayCompletion();
}

void LevelButtonsManager::PlayCompletion() {
    if (auto* first = firstLevelButton.get()) {
        first->FadeToCompleted();
        // Only the first button gets the content, so a single button moves the map.
        if (auto* scroll = scrollRect.get()) first->SetScrollContent(scroll->content.get());
    }
    // The buttons are not drawn again: the second one reaches its current look through the fade
    // alone.
    if (auto* second = secondLevelButton.get()) second->FadeToGreen();
    // The loader keeps the index at most maxLevelIndex; the map's advance keeps it there too.
    if (UserData::currentLevelIndex < UserData::maxLevelIndex) UserData::currentLevelIndex += 1;
    engine::SettingsStore::Current().SetInt(UserData::prefs_currentLevelIndex, UserData::currentLevelIndex);
    // Comes after the advance, so the check runs with the new level index. At the last level the
    // index stays as it was, but the check still runs.
    if (auto* unlocks = UnlockManager::Instance.get()) unlocks->CheckHandAndAlertIcon();
    playCompletedAnimation = false;
}

void LevelButtonsManager::Fields(engine::FieldVisitor& v) {
    v.Field("numberOfLevels", numberOfLevels);
    v.Field("levelButtonPrefab", levelButtonPrefab);
    v.Field("levelButtonsParent", levelButtonsParent);
    v.Field("scrollRect", scrollRect);
    v.Field("firstLevelButton", firstLevelButton);
    v.Field("secondLevelButton", secondLevelButton);
}

void LevelButtonsManager::StaticFields(engine::FieldVisitor& v) {
    v.Field("playCompletedAnimation", playCompletedAnimation);
}

// The flag is static and outlives any one manager, so it needs this reset of its own.
void LevelButtonsManager::Reset() {
    playCompletedAnimation = false;
}

ENGINE_REGISTER_COMPONENT(LevelButtonsManager);
static engine::StaticReset levelButtonsManagerReset("LevelButtonsManager", &LevelButtonsManager::Reset);

}  // namespace lotbreak
