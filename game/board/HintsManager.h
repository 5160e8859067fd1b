#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "game/board/BoosterButton.h"

namespace lotbreak {

class Vehicle;

// The hint booster: a use (from the stock, or after a rewarded advertisement when it is empty) switches
// on a search that the cars run in their own updates; the first car whose way is free lights up.
class HintsManager : public engine::Component {
  public:
    static inline engine::Ref<HintsManager> Instance;
    // The search for a free car is on.
    static inline bool checkAvailability = false;
    // The car found by the last search.
    static inline engine::Ref<Vehicle> availableVehicle;

    int hintsUnlockLevel = 12;
    bool isInRewardedState = false;
    BoosterButton boosterButton;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;
    static void StaticFields(engine::FieldVisitor& v);

    // The hint button's press.
    void CheckForAvailableVehicle();
    void OnClickHintCallBackWithoutAd();
    void OnClickHintCallBackRewarded();
    void OnClickHintCallBack();
    // A car that found its way free while the search was on.
    void SetAvailableVehicle(Vehicle* vehicle);

    void UnlockHint();
    void LockHint();
    void SetRewardedState();

    static void StaticReset();
};

}  // namespace lotbreak
