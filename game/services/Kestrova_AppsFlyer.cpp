/*
 * Starts the AppsFlyer SDK and hands it the revenue of ad impressions from Max and AdMob. Awake
 * registers the first object and reads its keys from the app's settings, Start installs the
 * response listener, and initAppsFlyer then configures and starts the SDK. The two track methods
 * turn an impression into one revenue record, but drop it with a log line until initAppsFlyer has
 * run on an object that was placed in a scene. SDK callbacks come back through Instance.
 */
#include "game/services/Kestrova_AppsFlyer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "game/services/Kestrova.h"
#include "sdk/AppSettings.h"
#include "sdk/AppsFlyer.h"
#include "sdk/FirebaseMessaging.h"

namespace lotbreak {
namespace {

// True only while Get() adds its component. Awake runs inside that AddComponent call and reads the
// flag to tell a bare object from one placed in a scene.
bool creatingBare = false;

void AppsFlyerLog(const std::string& msg) {
    engine::Log::Debug("AppsFlyer: " + msg);
}

bool TestMode() {
    return Kestrova::Instance && Kestrova::Instance->isTestModeEnabled;
}

}  // namespace

// The bare object lets callers skip a null check, yet it reports nothing: its ObjAddedToScene
// stays false, so initAppsFlyer and both track methods log and return.
Kestrova_AppsFlyer& Kestrova_AppsFlyer::Get() {
    if (auto* live = Instance.get()) return *live;
    creatingBare = true;
    auto* bare = engine::World::Create("Kestrova_AppsFlyer")->AddComponent<Kestrova_AppsFlyer>();
    creatingBare = false;
    return *bare;
}

void Kestrova_AppsFlyer::Awake() {
    if (!engine::World::KeepFirst(Instance, this)) return;
    ObjAddedToScene = !creatingBare;
    AppsFlyerDevKey = sdk::AppSettings::Get("AppsFlyerDevKey");
    ItunesID = sdk::AppSettings::Get("ItunesID");
}

void Kestrova_AppsFlyer::Start() {
    // callbackNotSet is true once Start has installed the listener or initAppsFlyer has passed its
    // scene check; in either case Start leaves the listener alone.
    if (Instance.get() != this || callbackNotSet) return;
    callbackNotSet = true;
    // The listener looks up Instance at each call and does not capture this, so a response that
    // arrives after the object is gone is ignored.
    sdk::AppsFlyer::SetRequestResponseListener([](int statusCode, const std::string& message) {
        if (auto* self = Instance.get()) self->AppsFlyerOnRequestResponse(statusCode, message);
    });
}

void Kestrova_AppsFlyer::OnDestroy() {
    // A destroyed duplicate must not clear the reference to the object that was kept.
    if (Instance.get() == this) Instance = nullptr;
}

void Kestrova_AppsFlyer::Fields(engine::FieldVisitor& v) {
    v.Field("AppsFlyerInit_Sent", AppsFlyerInit_Sent);
    v.Field("ObjAddedToScene", ObjAddedToScene);
    v.Field("callbackNotSet", callbackNotSet);
}

void Kestrova_AppsFlyer::AppsFlyerOnRequestResponse(int statusCode, const std::string&) {
    const std::string line = "AppsFlyerOnRequestResponse status code " + std::to_string(statusCode);
    Kestrova::log(line);
    AppsFlyerLog(line);
}

void Kestrova_AppsFlyer::OnTokenReceived(const std::string& token) {
    sdk::AppsFlyer::UpdateServerUninstallToken(token);
}

void Kestrova_AppsFlyer::initAppsFlyer(bool firebaseAvailable) {
    if (!ObjAddedToScene) {
        Kestrova::log("AppsFlyer Obj is Not Added to Scene.");
        return;
    }
    callbackNotSet = true;
    sdk::AppsFlyer::SetIsDebug(TestMode());
    sdk::AppsFlyer::ConversionListener listener;
    listener.onConversionDataSuccess = [](const std::string&) { AppsFlyerLog("conversion data received"); };
    listener.onConversionDataFail = [](const std::string& e) {
        AppsFlyerLog("conversion data failed: " + e);
    };
    listener.onAppOpenAttribution = [](const std::string&) { AppsFlyerLog("app-open attribution received"); };
    listener.onAppOpenAttributionFailure = [](const std::string& e) {
        AppsFlyerLog("app-open attribution failed: " + e);
    };
    sdk::AppsFlyer::InitSdk(AppsFlyerDevKey, ItunesID, listener);
    sdk::AppsFlyer::StartSdk();
    sdk::AppsFlyer::StartAdRevenue(TestMode());
    // The uninstall token comes from Firebase messaging, so without Firebase no handler is set;
    // the SDK and revenue reporting start all the same.
    if (firebaseAvailable) {
        sdk::FirebaseMessaging::SetTokenReceivedHandler([](const std::string& token) {
            if (auto* self = Instance.get()) self->OnTokenReceived(token);
        });
    }
    // Set last, because it opens Ready() for the track methods. It records that the start calls
    // were made, not that the service answered.
    AppsFlyerInit_Sent = true;
}

void Kestrova_AppsFlyer::trackMaxRevenue(const sdk::Max::AdInfo& impressionData) {
    if (!Ready()) {
        Kestrova::log("Either AppsFlyer SDK is not Inited or AppsFlyer Kestrova Obj is Not Placed in Scene");
        return;
    }
    Kestrova::log("START.......AF,Rev," + std::to_string(impressionData.revenue));
    sdk::AppsFlyer::AdRevenueData data;
    data.monetizationNetwork = impressionData.networkName;
    data.mediationNetwork = sdk::AppsFlyer::MediationNetwork::ApplovinMax;
    data.eventRevenue = impressionData.revenue;
    // Max reports revenue in US dollars, so the code is fixed here, while AdMob's value brings its
    // own currency.
    data.currencyIso4217Code = "USD";
    sdk::AppsFlyer::LogAdRevenue(
        data, {{"ad_unit", impressionData.adUnitIdentifier}, {"ad_type", impressionData.adFormat}});
}

void Kestrova_AppsFlyer::trackAdmobRevenue(const sdk::AdMob::AdValue& adValue) {
    if (!Ready()) {
        Kestrova::log("Either AppsFlyer SDK is not Inited or AppsFlyer Kestrova Obj is Not Placed in Scene");
        return;
    }
    sdk::AppsFlyer::AdRevenueData data;
    data.monetizationNetwork = "Admob";
    data.mediationNetwork = sdk::AppsFlyer::MediationNetwork::GoogleAdMob;
    // AdMob counts in millionths of a currency unit: valueMicros 12500 becomes 0.0125.
    data.eventRevenue = static_cast<float>(adValue.valueMicros) / 1000000.0f;
    data.currencyIso4217Code = adValue.currencyCode;
    sdk::AppsFlyer::LogAdRevenue(data, {});
}

void Kestrova_AppsFlyer::Reset() {
    Instance = nullptr;
    creatingBare = false;
}

ENGINE_REGISTER_COMPONENT(Kestrova_AppsFlyer);
static engine::StaticReset kestrovaAppsFlyerReset("Kestrova_AppsFlyer", &Kestrova_AppsFlyer::Reset);

}  // namespace lotbreak
