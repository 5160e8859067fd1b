#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "game/menu/LockScreenType.h"

namespace lotbreak {

// One entry of the unlock manager's lock list: a feature, the level it unlocks at, its display name
// for the notice, and the hand and badge on its menu button. A plain record set up in the scene.
struct LockedScreen {
    bool canAlert = true;
    bool canShowLockImage = true;
    engine::Ref<engine::GameObject> handIcon;
    engine::Ref<engine::GameObject> alertIcon;
    std::string screenName;
    LockScreenType lockScreen = LockScreenType::ChallengeMode;
    int unlockLevel = 0;

    void Fields(engine::FieldVisitor& v);
    void SetHand(bool active) const;
    void SetAlert(bool active) const;
};

}  // namespace lotbreak
