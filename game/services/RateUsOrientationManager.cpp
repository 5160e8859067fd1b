/*
 * On each enable, activates the dialog that matches the current orientation: portrait or upside
 * down picks PortraitDialog, either landscape value picks LandscapeDialog. A dialog reference that
 * is not set is skipped.
 */
#include "game/services/RateUsOrientationManager.h"

#include "engine/Registry.h"
#include "game/services/ScreenOrientation.h"

namespace lotbreak {

void RateUsOrientationManager::OnEnable() {
    const auto o = ScreenOrientation::Current();
    const bool portraitLayout =
        o == ScreenOrientation::Value::Portrait || o == ScreenOrientation::Value::PortraitUpsideDown;
    if (auto* g = (portraitLayout ? PortraitDialog : LandscapeDialog).get()) g->SetActive(true);
}

void RateUsOrientationManager::Fields(engine::FieldVisitor& v) {
    v.Field("LandscapeDialog", LandscapeDialog);
    v.Field("PortraitDialog", PortraitDialog);
}

ENGINE_REGISTER_COMPONENT(RateUsOrientationManager);

}  // namespace lotbreak
