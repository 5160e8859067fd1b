/*
 * Fans one paid impression out to Firebase, AppsFlyer and Adjust, with one path for MAX and one
 * for AdMob. The two share the first-launch step, and firstLaunchFirst moves it before or after
 * the AdPaid record; attribution comes last.
 */
#include "game/services/ads/AdRevenue.h"

#include "game/services/Kestrova.h"
#include "game/services/Kestrova_Adjust.h"
#include "game/services/Kestrova_AppsFlyer.h"

namespace lotbreak {
namespace {

void FirstLaunchEvent(const char* name) {
    // The null test comes first, so a format without an event does not look at the session.
    // Session 1 sends the event, session 2 does not.
    if (!name || FirebaseManager::Instance->SDKsessionNumber > 1) return;
    // Without a Kestrova component the event goes straight to Firebase.
    if (auto* k = Kestrova::Instance.get())
        k->logEvent(name);
    else
        FirebaseManager::Instance->logEvent(name);
}

}  // namespace

void AdRevenue::MaxPaid(FirebaseManager::AdFormats format, const std::string& placement,
                        const sdk::Max::AdInfo& adInfo, const char* firstLaunchEvent, bool firstLaunchFirst) {
    FirebaseManager::Instance->logMaxImpression(adInfo);
    if (firstLaunchFirst) FirstLaunchEvent(firstLaunchEvent);
    FirebaseManager::Instance->logMaxAdData(FirebaseManager::AdStatus::AdPaid, format, placement, adInfo);
    if (!firstLaunchFirst) FirstLaunchEvent(firstLaunchEvent);
    Kestrova_AppsFlyer::Get().trackMaxRevenue(adInfo);
    Kestrova_Adjust::Instance->trackMaxRevenue(adInfo);
}

void AdRevenue::AdmobPaid(FirebaseManager::AdFormats format, const std::string& placement,
                          const sdk::AdMob::AdValue& adValue, const char* firstLaunchEvent,
                          bool firstLaunchFirst) {
    if (firstLaunchFirst) FirstLaunchEvent(firstLaunchEvent);
    FirebaseManager::Instance->logAdmobData(FirebaseManager::AdStatus::AdPaid, format, placement, adValue);
    if (!firstLaunchFirst) FirstLaunchEvent(firstLaunchEvent);
    Kestrova_AppsFlyer::Get().trackAdmobRevenue(adValue);
    Kestrova_Adjust::Instance->trackAdmobRevenue(adValue);
}

float AdRevenue::AdmobValue(const sdk::AdMob::AdValue& adValue) {
    // AdMob gives millionths of a currency unit: 2500 micros become 0.0025.
    return static_cast<float>(adValue.valueMicros) / 1000000.0f;
}

}  // namespace lotbreak
