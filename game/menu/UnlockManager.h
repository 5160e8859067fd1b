#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "game/menu/LockScreenType.h"
#include "game/menu/LockedScreen.h"

namespace lotbreak {

// Feature locks of the menu: a notice laid over a feature's screen below its unlock level, the
// pointing hand on the level a feature unlocks, and the alert badges other screens switch. Nothing
// is stored; a lock is worked out from the level number at every tap.
class UnlockManager : public engine::Component {
  public:
    static inline engine::Ref<UnlockManager> Instance;

    std::vector<LockedScreen> lockedScreens;
    engine::Ref<engine::GameObject> lockedImage;
    engine::Ref<engine::Text> lockedText;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void TryUnlock(LockScreenType type);
    void TurnOffLockedImage();
    void SetAlert(LockScreenType type, bool active);
    void CheckHandAndAlertIcon();
    void CheckHandIcon(long long levelNumber);
    void CheckAlertIcon(int levelNumber);
    void TurnOffAllHandIcons();
    // The same by the type's value name (buttons and scripts); an unknown name is reported.
    void TryUnlockByName(const std::string& name);
    void SetAlertByName(const std::string& name, bool active);

    static void StaticReset();

  private:
    // The last entry of that type, or null.
    const LockedScreen* LastOf(LockScreenType type) const;
    void ReportMissingBadges() const;
};

}  // namespace lotbreak
