#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "game/board/BoosterButton.h"

namespace lotbreak {

// The helicopter booster's button and the flight state shared with the cars and the helicopter: a
// press arms the booster (from the stock, or after a rewarded advertisement when it is empty), the
// next tap on a car sends the helicopter to fetch it.
class HelicopterManager : public engine::Component {
  public:
    static inline engine::Ref<HelicopterManager> Instance;
    // Armed: the next tap on a car chooses that car.
    static inline bool canPickupVehicle = false;
    // In flight: taps on cars are ignored.
    static inline bool canHelicopterMove = false;
    // The helicopter carries a car.
    static inline bool isVehiclePickedUp = false;
    // Where the helicopter flies: the chosen car, then its home point.
    static inline engine::Ref<engine::Transform> helicopterTarget;

    int helicopterUnlockLevel = 10;
    bool isInRewardedState = false;
    BoosterButton boosterButton;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;
    static void StaticFields(engine::FieldVisitor& v);

    // The helicopter button's press.
    void OnClick_HelicopterButton();
    void OnHelicopterCallbackWithoutAd();
    void OnHelicopterCallbackRewarded();
    void OnHelicopterCallback();

    void UnlockHelicopter();
    void LockHelicopter();
    void SetRewardedState();

    // Ends a flight (or the armed state): every shared flag back to idle.
    static void ResetValues();
    static void StaticReset();
};

}  // namespace lotbreak
