/*
 * Holds Firebase back until the player has accepted the privacy panel. A first acceptance comes
 * through OnClickAccept, which stores it under prefKey; on a later run OnEnable finds the stored
 * value and hides the panel unasked. Both paths set isConsented and end in StartFirebaseInit on
 * the linked facade.
 */
#include "game/services/PrivacyManager.h"

#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/SettingsStore.h"
#include "game/services/Kestrova.h"
#include "sdk/AppSettings.h"

namespace lotbreak {

void PrivacyManager::Awake() {
    if (!Instance) Instance = this;
}

void PrivacyManager::OnEnable() {
    // The stored answer is looked up on the first activation only, so a panel that is opened again
    // later stays visible.
    if (activatedOnce_) return;
    activatedOnce_ = true;
    // A missing key reads as 0, so a new player falls out here and the panel waits for a click.
    if (engine::SettingsStore::Current().GetInt(prefKey, 0) != 1) return;
    isConsented = true;
    gameObject()->SetActive(false);
    if (auto* k = kestrova.get()) k->StartFirebaseInit();
}

void PrivacyManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void PrivacyManager::Fields(engine::FieldVisitor& v) {
    v.Field("kestrova", kestrova);
    v.Field("prefKey", prefKey);
}

void PrivacyManager::Methods(engine::MethodVisitor& v) {
    v.Method("OnClickAccept", [this] { OnClickAccept(); });
    v.Method("OnClickPrivacyPolicy", [this] { OnClickPrivacyPolicy(); });
}

void PrivacyManager::OnClickAccept() {
    isConsented = true;
    engine::SettingsStore::Current().SetInt(prefKey, 1);
    gameObject()->SetActive(false);
    if (auto* k = kestrova.get()) k->StartFirebaseInit();
}

void PrivacyManager::OnClickPrivacyPolicy() {
    const std::string address = sdk::AppSettings::Get("PrivacyPolicyURL");
    // An empty address ends the test before OpenURL is tried; both failures give the same log
    // line.
    if (address.empty() || !engine::Platform::Get().OpenURL(address))
        Kestrova::log("The privacy policy could not be opened.");
}

void PrivacyManager::StaticFields(engine::FieldVisitor& v) {
    v.Field("isConsented", isConsented);
}

void PrivacyManager::Reset() {
    Instance = nullptr;
    isConsented = false;
}

ENGINE_REGISTER_COMPONENT(PrivacyManager);
static engine::StaticReset privacyManagerReset("PrivacyManager", &PrivacyManager::Reset);

}  // namespace lotbreak
