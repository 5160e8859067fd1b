#include "game/playerdata/PlayerPrefsManager.h"

#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "game/playerdata/RangeCheck.h"
#include "game/playerdata/StoredInt.h"
#include "game/playerdata/UserData.h"
#include "game/services/Kestrova.h"

namespace lotbreak {
namespace {

// A level index out of its range (a hand-edited or damaged store) is brought into it; the stored
// value itself is left as it is.
void LoadLevelIndex(int& field, const std::string& key) {
    int v;
    if (StoredInt::Read(key, v))
        field = RangeCheck::Clamp("UserData: stored \"" + key + "\"", v, 0, UserData::maxLevelIndex);
}

// Counts the game never makes (negative, or so large that a reward would overflow) are brought into
// range the same way.
void LoadCount(int& field, const std::string& key) {
    int v;
    if (StoredInt::Read(key, v))
        field = RangeCheck::Clamp("UserData: stored \"" + key + "\"", v, 0, UserData::maxCount);
}

void LoadBool(bool& field, const std::string& key) {
    int v;
    if (StoredInt::Read(key, v)) field = v == 1;
}

}  // namespace

void PlayerPrefsManager::Awake() {
    engine::World::KeepFirst(Instance, this);
}

void PlayerPrefsManager::Start() {
    if (Instance.get() != this) return;  // a later copy, going away
    LoadSavedInt();
    LoadSavedBool();
    // A player who has not completed level 1 goes from the loading screen straight into it.
    if (UserData::currentLevelIndex == 0 && Kestrova::Instance)
        Kestrova::Instance->MainMenuSceneName = "Game";
}

void PlayerPrefsManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void PlayerPrefsManager::LoadSavedInt() {
    LoadLevelIndex(UserData::currentChallengeLevelIndex, UserData::prefs_currentChallengeLevelIndex);
    LoadLevelIndex(UserData::currentLevelIndex, UserData::prefs_currentLevelIndex);
    LoadCount(UserData::userTrophies, UserData::prefs_usertrophies);
    LoadCount(UserData::coins, UserData::prefs_coins);
    LoadCount(UserData::stars, UserData::prefs_stars);
    LoadCount(UserData::numberOfHints, UserData::prefs_numberOfHints);
    LoadCount(UserData::numberOfHelicopters, UserData::prefs_numberOfHelicopters);
    LoadCount(UserData::availableSpins, UserData::prefs_availableSpins);
}

void PlayerPrefsManager::LoadSavedBool() {
    LoadBool(UserData::isSound, UserData::prefs_isSound);
    LoadBool(UserData::isVibrate, UserData::prefs_isVibrate);
    LoadBool(UserData::isLevelRaceInProgress, UserData::prefs_isLevelRaceInProgress);
    LoadBool(UserData::isLevelRacePlayedOnce, UserData::prefs_isLevelRacePlayedOnce);
    LoadBool(UserData::isTrophyOn, UserData::prefs_isTrophyOn);
}

void PlayerPrefsManager::Reset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(PlayerPrefsManager);
static engine::StaticReset playerPrefsManagerReset("PlayerPrefsManager", &PlayerPrefsManager::Reset);

}  // namespace lotbreak
