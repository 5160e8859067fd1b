#include "game/services/NoInternetDialog.h"

#include "engine/Platform.h"
#include "engine/Registry.h"
#include "game/services/Kestrova.h"
#include "game/services/ScreenOrientation.h"

namespace lotbreak {
namespace {

bool LandscapeLayout() {
    return ScreenOrientation::Current() == ScreenOrientation::Value::LandscapeLeft;
}

void LogEvent(const std::string& name) {
    if (auto* k = Kestrova::Instance.get()) k->logEvent(name);
}

}  // namespace

void NoInternetDialog::OnEnable() {
    // The facade shows the dialog by activating this root; a retry that found the network hid only
    // the layout, so each showing brings the layout back.
    activatedOnce_ = true;
    if (auto* g = (LandscapeLayout() ? landscape : portrait).get()) g->SetActive(true);
}

void NoInternetDialog::Fields(engine::FieldVisitor& v) {
    v.Field("landscape", landscape);
    v.Field("portrait", portrait);
}

void NoInternetDialog::Methods(engine::MethodVisitor& v) {
    v.Method("retry", [this] { retry(); });
    v.Method("quite", [this] { quite(); });
}

void NoInternetDialog::retry() {
    if (engine::Platform::Get().IsNetworkReachable()) {
        if (auto* g = (LandscapeLayout() ? landscape : portrait).get()) g->SetActive(false);
        // The root goes too, so that the facade's next activation shows the dialog again.
        gameObject()->SetActive(false);
        return;
    }
    LogEvent("RetryInternetCheck");
    Kestrova::log("There is No Network Connection.");
}

void NoInternetDialog::quite() {
    LogEvent("AppQuitNoInternet");
    engine::Platform::Get().Quit();
}

ENGINE_REGISTER_COMPONENT(NoInternetDialog);

}  // namespace lotbreak
