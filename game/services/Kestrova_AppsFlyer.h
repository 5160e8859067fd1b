#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "sdk/AdMob.h"
#include "sdk/Max.h"

namespace lotbreak {

// Attribution through AppsFlyer: started once Firebase has started (or failed to), then forwards
// each paid impression. Only an object placed in a scene reports; Get() makes a bare one on demand.
class Kestrova_AppsFlyer : public engine::Component {
  public:
    bool AppsFlyerInit_Sent = false;
    static inline engine::Ref<Kestrova_AppsFlyer> Instance;
    // Per-app settings of the attribution service, from the app's settings (never logged).
    std::string AppsFlyerDevKey;
    std::string ItunesID;
    bool ObjAddedToScene = false;
    bool callbackNotSet = false;

    // The registered object, or a bare unplaced one made now.
    static Kestrova_AppsFlyer& Get();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    void initAppsFlyer(bool firebaseAvailable);
    void trackMaxRevenue(const sdk::Max::AdInfo& impressionData);
    void trackAdmobRevenue(const sdk::AdMob::AdValue& adValue);
    void AppsFlyerOnRequestResponse(int statusCode, const std::string& message);
    void OnTokenReceived(const std::string& token);

    static void Reset();

  private:
    bool Ready() const { return AppsFlyerInit_Sent && ObjAddedToScene; }
};

}  // namespace lotbreak
