/*
 * Drives the loading bar and the car picture that travels along it. Start places both at the
 * starting fraction and schedules the service start-up and the splash removal; Update then
 * advances them from elapsed time once consent is given. Both are driven by the same fraction, so
 * they move together.
 */
#include "game/levelflow/SceneLoader.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/services/Kestrova.h"
#include "game/services/PrivacyManager.h"

namespace lotbreak {

void SceneLoader::Start() {
    StartSequence(InitServicesNextFrame());
    Invoke("TurnOffSplashGO", splashTurnOffTime, [this] { TurnOffSplashGO(); });
    if (auto* fill = loadingFill.get()) fill->fillAmount = startingFill;
    PlaceVehicle(startingFill);
}

engine::Seq SceneLoader::InitServicesNextFrame() {
    co_await engine::NextFrame();
    if (auto* k = Kestrova::Instance.get())
        k->initKestrova(sdk::AdMob::AdPosition::Bottom, sdk::Max::AdViewPosition::BottomCenter, true);
}

void SceneLoader::Update() {
    // Time spent waiting for consent is not counted, so the bar starts from its resting position
    // however long the player takes.
    if (!PrivacyManager::isConsented) return;
    timer += engine::Time::deltaTime;
    const float f = fillTime > 0 ? timer / fillTime : 1.0f;
    // Holds the bar still until the timer catches up with the starting fill, so it never jumps
    // backwards. With 2 s and 0.18 that takes 0.36 s.
    if (f < startingFill) return;
    if (auto* fill = loadingFill.get()) fill->fillAmount = std::clamp(f, 0.0f, 1.0f);
    PlaceVehicle(f);
}

void SceneLoader::PlaceVehicle(float t) {
    auto* bar = loadingFill.get();
    auto* car = vehicleImage.get();
    if (!bar || !car) return;
    auto* barRect = bar->GetComponent<engine::RectTransform>();
    if (!barRect) return;
    const float width = barRect->size().x;
    // The pivot decides where the bar's ends lie around its origin. A width of 400, pivot 0.5 and
    // modifier 0.5 give -200.5 and 199.5, so t = 0.18 puts the car at -128.5.
    const float left = -barRect->pivot.x * width - vehiclePositionModifier;
    const float right = (1 - barRect->pivot.x) * width - vehiclePositionModifier;
    car->anchoredPosition.x = left + (right - left) * std::clamp(t, 0.0f, 1.0f);
}

void SceneLoader::TurnOffSplashGO() {
    if (auto* splash = splashGO.get()) splash->SetActive(false);
}

void SceneLoader::Fields(engine::FieldVisitor& v) {
    v.Field("loadingFill", loadingFill);
    v.Field("vehicleImage", vehicleImage);
    v.Field("fillTime", fillTime);
    v.Field("startingFill", startingFill);
    v.Field("vehiclePositionModifier", vehiclePositionModifier);
    v.Field("splashGO", splashGO);
    v.Field("splashTurnOffTime", splashTurnOffTime);
    v.Field("timer", timer);
}

ENGINE_REGISTER_COMPONENT(SceneLoader);

}  // namespace lotbreak
