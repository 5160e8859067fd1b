/*
 * Switches on one of two layouts the first time the object is enabled: portrait for exactly that
 * orientation, landscape for any other value.
 */
#include "game/services/ATTDialog.h"

#include "engine/Registry.h"
#include "game/services/Kestrova.h"
#include "game/services/ScreenOrientation.h"

namespace lotbreak {

void ATTDialog::OnEnable() {
    // The flag is never cleared, so later enables leave both layouts as they are.
    if (activatedOnce_) return;
    activatedOnce_ = true;
    const bool portraitLayout = ScreenOrientation::Current() == ScreenOrientation::Value::Portrait;
    // An unassigned layout is skipped, and the one chance is still used up.
    if (auto* g = (portraitLayout ? portrait : landscape).get()) g->SetActive(true);
}

void ATTDialog::Fields(engine::FieldVisitor& v) {
    v.Field("portrait", portrait);
    v.Field("landscape", landscape);
}

void ATTDialog::Methods(engine::MethodVisitor& v) {
    v.Method("OKClicked", [this] { OKClicked(); });
}

void ATTDialog::OKClicked() {
    Kestrova::log("Showing ATT Dialog.");
}

ENGINE_REGISTER_COMPONENT(ATTDialog);

}  // namespace lotbreak
