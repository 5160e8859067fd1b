/*
 * Switches on one of two layouts at the first enable, with the opposite fallback to ATTDialog: an
 * orientation that is neither Portrait nor LandscapeLeft gives portait here and landscape there.
 */
#include "game/services/CustomATT.h"

#include "engine/Registry.h"
#include "game/services/ScreenOrientation.h"

namespace lotbreak {

void CustomATT::OnEnable() {
    if (activatedOnce_) return;
    activatedOnce_ = true;
    const bool landscapeLayout = ScreenOrientation::Current() == ScreenOrientation::Value::LandscapeLeft;
    if (auto* g = (landscapeLayout ? landscape : portait).get()) g->SetActive(true);
}

void CustomATT::Fields(engine::FieldVisitor& v) {
    v.Field("portait", portait);
    v.Field("landscape", landscape);
}

ENGINE_REGISTER_COMPONENT(CustomATT);

}  // namespace lotbreak
