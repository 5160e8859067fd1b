#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace lotbreak {

// The counters that decide a level's outcome: cars still on the board and moves left.
class GameManager : public engine::Component {
  public:
    static inline engine::Ref<GameManager> Instance;
    // The car just set off will hit another car; taps on cars wait until it has been reset.
    static inline bool movingVehicleWillCollide = false;
    static inline int currentTotalVehicles = 0;
    static inline int currentCollisionNum = 0;

    float maxSpeed = 50;
    float hitForceOnOtherVehicle = 100;
    float rewindSpeed = 1;
    float rewindDuration = 2;
    engine::Ref<engine::GameObject> vehicles;
    int vehiclesCount = 0;
    int movesCount = 0;
    int additionalMoves = 10;
    engine::Vec3 normalVehicleColliderSize{0, 0, 0};

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;
    static void StaticFields(engine::FieldVisitor& v);

    void SetVehicles(engine::GameObject* container);
    void SetTotalNumberOfMoves();
    void SetNumberOfMoves(int moves);
    void SubtractNumberOfMoves(int modifier);
    void SubtractNumOfVehicles();

    static void StaticReset();
};

}  // namespace lotbreak
