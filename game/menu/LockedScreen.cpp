/*
 * Names a lock entry's fields for the engine's reflection and switches its two menu icons; an icon
 * left unset in the scene is skipped.
 */
#include "game/menu/LockedScreen.h"

namespace lotbreak {

void LockedScreen::Fields(engine::FieldVisitor& v) {
    v.Field("canAlert", canAlert);
    v.Field("canShowLockImage", canShowLockImage);
    v.Field("handIcon", handIcon);
    v.Field("alertIcon", alertIcon);
    v.Field("screenName", screenName);
    // Visited as an enum, with its table of names.
    v.Enum("lockScreen", lockScreen, LockScreenTypeNames());
    v.Field("unlockLevel", unlockLevel);
}

void LockedScreen::SetHand(bool active) const {
    if (auto* hand = handIcon.get()) hand->SetActive(active);
}

void LockedScreen::SetAlert(bool active) const {
    if (auto* badge = alertIcon.get()) badge->SetActive(active);
}

}  // namespace lotbreak
