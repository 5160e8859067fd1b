/*
 * Compares the current level number with the unlock level of each lockedScreens entry and switches
 * the lock notice, hands and badges to match. A tap arrives in TryUnlock, which clears the hands
 * and then decides whether the notice goes up. The by-name forms turn a text into a type and hand
 * over to the typed ones. Where a single entry is wanted, the last match in list order wins, so
 * the order of the list matters when entries share a type or an unlock level.
 */
#include "game/menu/UnlockManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/ScriptMethods.h"
#include "game/menu/LevelButtonsManager.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {
namespace {
long long LevelNumber() {
    return UserData::LevelNumber();
}

// Returns a reference, so the fallback has to be static. The bounds check lets an enum value
// without a name print as "?" instead of reading past the names; a negative value becomes a huge
// size_t and is caught too.
const std::string& FeatureName(LockScreenType type) {
    static const std::string unknown = "?";
    const auto& names = LockScreenTypeNames();
    const auto i = static_cast<size_t>(type);
    return i < names.size() ? names[i] : unknown;
}
}  // namespace

void UnlockManager::Awake() {
    // The first one to wake keeps the slot. A later copy still works on its own entries but is not
    // reached through Instance.
    if (!Instance) Instance = this;
    ReportMissingBadges();
}

void UnlockManager::OnDestroy() {
    // The check keeps a later copy, when destroyed, from clearing the slot of the one in use.
    if (Instance == this) Instance = nullptr;
}

void UnlockManager::Start() {
    // After a won level the map calls this once it has advanced the index, so the hand points at
    // the feature of the level about to be played.
    if (!LevelButtonsManager::playCompletedAnimation) CheckHandAndAlertIcon();
}

void UnlockManager::ReportMissingBadges() const {
    for (size_t i = 0; i < lockedScreens.size(); ++i)
        if (!lockedScreens[i].alertIcon)
            engine::Log::Error("UnlockManager: lockedScreens[" + std::to_string(i) + "] (" +
                               FeatureName(lockedScreens[i].lockScreen) +
                               ") has no alertIcon; its badge stays as the scene has it");
}

// The result points into lockedScreens, so it must not be kept across a resize of that list, such
// as the one Fields can make.
const LockedScreen* UnlockManager::LastOf(LockScreenType type) const {
    const LockedScreen* found = nullptr;
    for (const LockedScreen& entry : lockedScreens)
        if (entry.lockScreen == type) found = &entry;
    return found;
}

void UnlockManager::TryUnlock(LockScreenType type) {
    // Comes before the lookup and the level test, so a tap clears the hands even when the feature
    // is open or has no entry.
    TurnOffAllHandIcons();
    const LockedScreen* entry = LastOf(type);
    if (!entry) {
        engine::Log::Warning("UnlockManager: no lockedScreens entry for " + FeatureName(type) +
                             "; the screen opens without a lock check");
        return;
    }
    // With unlockLevel 5, a currentLevelIndex of 3 is level 4 and the notice goes up; an index of
    // 4 is level 5 and the method returns here. An entry with canShowLockImage off never raises
    // the notice, whatever the level. This return does not hide a notice that is already up;
    // TurnOffLockedImage does that.
    if (LevelNumber() >= entry->unlockLevel || !entry->canShowLockImage) return;
    if (auto* notice = lockedImage.get()) notice->SetActive(true);
    if (auto* text = lockedText.get())
        text->SetText(entry->screenName + " will Unlock \r\nat Level " + std::to_string(entry->unlockLevel));
}

void UnlockManager::TurnOffLockedImage() {
    if (auto* notice = lockedImage.get()) notice->SetActive(false);
}

// Switches all entries of the type, unlike TryUnlock, which looks at the last one only.
void UnlockManager::SetAlert(LockScreenType type, bool active) {
    for (const LockedScreen& entry : lockedScreens)
        if (entry.lockScreen == type) entry.SetAlert(active);
}

void UnlockManager::CheckHandAndAlertIcon() {
    CheckHandIcon(LevelNumber());
}

// The match is exact: with unlockLevel 5 the hand appears at level 5 and not at 6. Hands that are
// already on stay on, since only TurnOffAllHandIcons clears them.
void UnlockManager::CheckHandIcon(long long levelNumber) {
    const LockedScreen* found = nullptr;
    for (const LockedScreen& entry : lockedScreens)
        if (entry.unlockLevel == levelNumber) found = &entry;
    if (found) found->SetHand(true);
}

// Goes over each feature reached so far, not just the newest. Entries with canAlert off have their
// badge switched off, and entries above the level are left as they are.
void UnlockManager::CheckAlertIcon(int levelNumber) {
    for (const LockedScreen& entry : lockedScreens)
        if (entry.unlockLevel <= levelNumber) entry.SetAlert(entry.canAlert);
}

void UnlockManager::TurnOffAllHandIcons() {
    for (const LockedScreen& entry : lockedScreens) entry.SetHand(false);
}

void UnlockManager::Fields(engine::FieldVisitor& v) {
    // The visitor gets the list as size, resize and visit-one callbacks, so it can grow or shrink
    // the list before it fills the entries.
    v.ObjectList(
        "lockedScreens", [this] { return lockedScreens.size(); },
        [this](size_t n) { lockedScreens.resize(n); },
        [this](size_t i, engine::FieldVisitor& e) { lockedScreens[i].Fields(e); });
    v.Field("lockedImage", lockedImage);
    v.Field("lockedText", lockedText);
}

void UnlockManager::Methods(engine::MethodVisitor& v) {
    v.Method("TurnOffLockedImage", [this] { TurnOffLockedImage(); });
    v.Method("TurnOffAllHandIcons", [this] { TurnOffAllHandIcons(); });
    v.Method("CheckHandAndAlertIcon", [this] { CheckHandAndAlertIcon(); });
    v.MethodInt("CheckHandIcon", [this](int level) { CheckHandIcon(level); });
    v.MethodInt("CheckAlertIcon", [this](int level) { CheckAlertIcon(level); });
    v.MethodString("TryUnlock", [this](const std::string& name) { TryUnlockByName(name); });
}

// The type is left unset by this method, so it may be used only after the lookup has succeeded.
void UnlockManager::TryUnlockByName(const std::string& name) {
    LockScreenType type;
    if (LockScreenTypeFromName(name, type))
        TryUnlock(type);
    else
        engine::Log::Warning("UnlockManager: TryUnlock of unknown feature \"" + name + "\"");
}

void UnlockManager::SetAlertByName(const std::string& name, bool active) {
    LockScreenType type;
    if (LockScreenTypeFromName(name, type))
        SetAlert(type, active);
    else
        engine::Log::Warning("UnlockManager: SetAlert of unknown feature \"" + name + "\"");
}

void UnlockManager::StaticReset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(UnlockManager);
// Scripts pass a feature as text, so TryUnlock and SetAlert are bound to their by-name forms.
// SetAlert is offered here but not in Methods.
static const engine::ScriptMethods unlockMethods("UnlockManager", [](engine::ScriptMethods::Table& t) {
    t.Add("TryUnlock", &UnlockManager::TryUnlockByName);
    t.Add("SetAlert", &UnlockManager::SetAlertByName);
    t.Add("TurnOffLockedImage", &UnlockManager::TurnOffLockedImage);
    t.Add("CheckHandAndAlertIcon", &UnlockManager::CheckHandAndAlertIcon);
    t.Add("CheckHandIcon", &UnlockManager::CheckHandIcon);
    t.Add("CheckAlertIcon", &UnlockManager::CheckAlertIcon);
    t.Add("TurnOffAllHandIcons", &UnlockManager::TurnOffAllHandIcons);
});
static engine::StaticReset unlockManagerReset("UnlockManager", &UnlockManager::StaticReset);

}  // namespace lotbreak
