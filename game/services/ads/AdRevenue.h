#pragma once
#include <string>

#include "game/services/FirebaseManager.h"
#include "sdk/AdMob.h"
#include "sdk/Max.h"

namespace lotbreak {

// The reports every paid impression sends: the MAX "ad_impression" event, the AdPaid ad data event,
// the first-launch event while the session number is at most 1, and attribution.
class AdRevenue {
  public:
    // firstLaunchEvent may be null (no first-launch event for that format). Rewarded video sends it
    // before the AdPaid event (firstLaunchFirst), the other formats after it.
    static void MaxPaid(FirebaseManager::AdFormats format, const std::string& placement,
                        const sdk::Max::AdInfo& adInfo, const char* firstLaunchEvent,
                        bool firstLaunchFirst = false);
    static void AdmobPaid(FirebaseManager::AdFormats format, const std::string& placement,
                          const sdk::AdMob::AdValue& adValue, const char* firstLaunchEvent,
                          bool firstLaunchFirst = false);
    // Value in currency units as 32-bit float, as the logs and attribution show it.
    static float AdmobValue(const sdk::AdMob::AdValue& adValue);
};

}  // namespace lotbreak
