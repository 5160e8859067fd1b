/*
 * Turns stored flags into a list of challenge buttons and writes changed flags back to the
 * settings store. Start loads the unlock and played marks first, then BuildList makes one button
 * for each challenge and hands it its pair of marks. Later changes go through the two setters,
 * which check the index, change the copy in memory and write that whole list at once. Marks, store
 * keys and setters count from zero, while the numbers shown on the buttons count from one.
 */
#include "game/menu/ChallengeModeButtonsManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/ScriptMethods.h"
#include "engine/SettingsStore.h"
#include "engine/VerticalLayout.h"
#include "engine/World.h"
#include "game/menu/ChallengeModeButton.h"
#include "game/playerdata/RangeCheck.h"

namespace lotbreak {
namespace {
constexpr int kMostChallenges = 1000;

// Only a stored 1 is a mark; an absent key or any other value reads as none.
std::vector<bool> ReadMarks(const std::string& prefix, int count) {
    // A new mark list starts out all false, and its size is the limit that SetMark later checks
    // against.
    std::vector<bool> marks(count);
    auto& store = engine::SettingsStore::Current();
    for (int i = 0; i < count; ++i) marks[i] = store.GetInt(prefix + std::to_string(i), 0) == 1;
    return marks;
}

// Writes 0 for a cleared mark too, so an earlier 1 under that key doesn't come back on the next
// read. The store is saved once, after the last key.
void WriteMarks(const std::string& prefix, const std::vector<bool>& marks) {
    auto& store = engine::SettingsStore::Current();
    for (size_t i = 0; i < marks.size(); ++i) store.SetInt(prefix + std::to_string(i), marks[i] ? 1 : 0);
    store.Save();
}

// Returns true only when the mark was changed, which lets the setters skip the store write for a
// bad index. Until the marks have been read the list is empty, so every index is refused.
bool SetMark(std::vector<bool>& marks, int i, bool state, const char* what) {
    if (i < 0 || i >= static_cast<int>(marks.size())) {
        engine::Log::Error(std::string("ChallengeModeButtonsManager: ") + what + " of challenge index " +
                           std::to_string(i) + " outside 0.." + std::to_string(marks.size()) +
                           "; nothing stored");
        return false;
    }
    marks[i] = state;
    return true;
}
}  // namespace

void ChallengeModeButtonsManager::Awake() {
    if (!Instance) Instance = this;
    // Each challenge is a row and two stored marks: a scene value of millions would build rows for
    // minutes. Content asking for more than the list can hold is cut to it.
    numberofLevels =
        RangeCheck::Clamp("ChallengeModeButtonsManager: numberofLevels", numberofLevels, 0, kMostChallenges);
}

// The first manager to wake keeps Instance, so a second one that is destroyed must not clear it.
void ChallengeModeButtonsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Both reads must come before BuildList, which indexes the two mark lists without a check of its
// own.
void ChallengeModeButtonsManager::Start() {
    GetChallengeModeState();
    GetPlayedLevelsState();
    BuildList();
}

// Guards against a negative number, which would turn into a huge size when ReadMarks creates its
// vector.
int ChallengeModeButtonsManager::Count() const {
    return std::max(0, numberofLevels);
}

void ChallengeModeButtonsManager::BuildList() {
    auto* parent = buttonsParent.get();
    if (!parent) {
        engine::Log::Error("ChallengeModeButtonsManager: no buttonsParent; the challenge list stays empty");
        return;
    }
    // k is the challenge number from one, so its marks sit at k - 1.
    for (int k = 1; k <= Count(); ++k) {
        engine::GameObject* copy = engine::World::Instantiate(buttonPrefab, parent->transform());
        auto* button = copy ? copy->GetComponent<ChallengeModeButton>() : nullptr;
        if (!button) {
            engine::Log::Error("ChallengeModeButtonsManager: prefab \"" + buttonPrefab.name +
                               "\" has no ChallengeModeButton; the challenge list stays incomplete");
            if (copy) engine::World::Destroy(copy);
            return;
        }
        copy->name = buttonPrefab.name + "_" + std::to_string(k);
        // The required level grows by levelGap with each challenge: with 10 and 5, challenge 1
        // needs level 15, challenge 2 level 20 and challenge 50 level 260.
        button->SetupButton(k, startingLevels + levelGap * k, unlockedChallengeLevels[k - 1],
                            playedChallengeLevels[k - 1]);
    }
    // Laid out now: the panel may open, and take a tap, before its layout's first frame.
    if (auto* layout = parent->GetComponent<engine::VerticalLayout>()) layout->Rebuild();
}

void ChallengeModeButtonsManager::GetChallengeModeState() {
    unlockedChallengeLevels = ReadMarks(kUnlockedKey, Count());
}

void ChallengeModeButtonsManager::GetPlayedLevelsState() {
    playedChallengeLevels = ReadMarks(kPlayedKey, Count());
}

void ChallengeModeButtonsManager::SaveChallengeModeState() {
    WriteMarks(kUnlockedKey, unlockedChallengeLevels);
}

void ChallengeModeButtonsManager::SavePlayedLevelsState() {
    WriteMarks(kPlayedKey, playedChallengeLevels);
}

// Takes the zero-based index: the challenge shown as number 1 is index 0.
void ChallengeModeButtonsManager::SetChallengeLevelState(int i, bool state) {
    if (SetMark(unlockedChallengeLevels, i, state, "unlock")) SaveChallengeModeState();
}

void ChallengeModeButtonsManager::SetPlayedLevelState(int i, bool state) {
    if (SetMark(playedChallengeLevels, i, state, "played mark")) SavePlayedLevelsState();
}

// Reads the marks from the store again before counting, so the result doesn't depend on Start
// having run. The list in memory is replaced on the way.
int ChallengeModeButtonsManager::GetPlayedLevelsLength() {
    GetPlayedLevelsState();
    return static_cast<int>(std::count(playedChallengeLevels.begin(), playedChallengeLevels.end(), true));
}

void ChallengeModeButtonsManager::Fields(engine::FieldVisitor& v) {
    v.Field("numberofLevels", numberofLevels);
    v.Field("buttonPrefab", buttonPrefab);
    v.Field("buttonsParent", buttonsParent);
    v.Field("levelGap", levelGap);
    v.Field("startingLevels", startingLevels);
}

void ChallengeModeButtonsManager::StaticReset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(ChallengeModeButtonsManager);
static const engine::ScriptMethods challengeMethods(
    "ChallengeModeButtonsManager", [](engine::ScriptMethods::Table& t) {
        t.Add("GetPlayedLevelsLength", &ChallengeModeButtonsManager::GetPlayedLevelsLength);
    });
static engine::StaticReset challengeModeButtonsManagerReset("ChallengeModeButtonsManager",
                                                            &ChallengeModeButtonsManager::StaticReset);

}  // namespace lotbreak
