#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ParticleEffect.h"
#include "engine/RigidBody.h"
#include "engine/Sequence.h"
#include "game/board/DirectionType.h"

namespace lotbreak {

class VehicleRewind;

// A car on the board: parked until tapped, then drives its route and leaves the board; crashes into a
// parked car in its way and is put back.
class Vehicle final : public engine::Component {
  public:
    // The one input gate of the board: taps on cars are taken only while it is set.
    static inline bool canTakeInput = true;
    // Crash limit settings (remote configuration overwrites them).
    static inline bool levelFailOnCollision = false;
    static inline int numOfCollisions_easy = 5;
    static inline int numOfCollisions_hard = 3;
    static inline int easyCollisionLevelLimit = 20;

    std::vector<engine::Vec3> vehicleWaypoints;
    float initialStateSetupDelay = 1;
    DirectionType directionType = DirectionType::Forward;
    engine::Ref<engine::GameObject> forwardSprite;
    engine::Ref<engine::GameObject> reverseRightSprite;
    engine::Ref<engine::GameObject> reverseLeftSprite;
    engine::Ref<engine::GameObject> rightSprite;
    engine::Ref<engine::GameObject> leftSprite;
    engine::Ref<engine::GameObject> hintGlow;
    engine::PrefabRef coinPrefab;
    std::string carDrivingSound = "carDriving";
    std::string carCrashingSound = "carCrash";
    engine::Ref<engine::AudioSource> coinAudioSource;
    engine::Ref<engine::ParticleEffect> smokeParticle;
    int currentWaypoint = 0;
    bool canMove = false;
    bool movementRestriction = false;
    bool hasReachedFinalWaypoint = false;
    bool coinSoundPlayed = false;
    engine::Vec3 otherVehicleInitialEulerAngles{0};
    engine::Vec3 otherVehicleInitialPosition{0};
    engine::Vec3 normalColliderSize{1, 1, 2};
    engine::Ref<Vehicle> otherVehicle;
    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<VehicleRewind> vehicleRewind;
    engine::Ref<engine::AudioSource> audioSource;
    float hitForceOnOtherVehicle = 100;
    float waypointStoppingDistance = 2;  // compared with the squared distance
    float rotationSpeed = 50;
    float currentSpeed = 0;
    float maxSpeed = 50;
    float initialYPosition = 0;
    float fadeOutDuration = 0.1f;
    float raycastMaxDistance = 1.6f;
    bool isRaycastHit = false;
    int maxCollisionsAllowed = 5;
    float screenBorder = 10;

    void Start() override;
    void Update() override;
    void OnTap() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;
    static void StaticFields(engine::FieldVisitor& v);

    // Driving.
    void MoveTowardsWaypoint(const engine::Vec3& waypoint);
    void RotateTowardsWaypoint(const engine::Vec3& waypoint);
    engine::Seq AlignToWaypoint(int reachedWaypoint);
    void ToggleDirectionSprite(int type, bool activate);
    bool IsObjectOutsideCameraView(const engine::Vec3& worldPosition);
    // The car's own place: the last answer while neither it nor the camera moved.
    bool IsOutsideCameraView();
    void SetNormalCollider();
    void PlayCarDrivingSound();
    void PlayCoinSound();
    // A coin from coinPrefab at the car, sliding backwards (for the car's own animations).
    void SpawnCoinSprite();
    void PlayCarCrashSound();
    void StopVehicleSoundAndDestroy();
    void RestrictMovement(bool givenMoveRestrictionState);
    void GlowVehicle();

    // Free-way checks.
    bool CheckAvailablityForMovement();
    bool CheckAvailabilityOnOneWayPoint();
    bool CheckAvailabilityOnTwoWaypoints();
    bool CheckAvailabilityOnThreeWaypoints();
    static bool VehicleFound(const engine::Vec3& origin, const engine::Vec3& target);

    // Crashes and their reset.
    void HitOtherVehicle(Vehicle* vehicle);
    engine::Seq SetToInitialState();
    void SetOtherVehicleToInitialTransform();
    void ShowFailScreen(bool isPedestrian, bool isCollisions, bool isNumOfMoves);

    // The helicopter booster's hooks.
    void StartHelicopterPickup();
    void PickupVehicleWithHelicopter(engine::GameObject* helicopter);
    void RemoveVehicleFromHelicopter();

    static void StaticReset();

  private:
    void LookAhead();
    void ApplyCollisionLimit();
    void FreeBodyForCrash(engine::RigidBody* body);
    // Step 3 of the crash reset: the car this one hit goes back where it stood, once per crash.
    void RestoreOtherVehicle();
    static void LockBody(engine::RigidBody* body);
    engine::Seq FadeOutAndDestroy();
    // The inputs of the last camera-view test and its answer: a parked car that neither it nor the
    // camera moved gives the same answer, so the test is not repeated every frame.
    struct ViewTest {
        const engine::Camera* camera = nullptr;
        uint64_t carStamp = 0, cameraStamp = 0;
        int screenWidth = 0, screenHeight = 0;
        bool orthographic = true;
        float size = 0, fieldOfView = 0, border = 0;
        bool operator==(const ViewTest&) const = default;
    };
    ViewTest lastViewTest_;
    bool lastViewTestValid_ = false;
    bool lastOutsideView_ = false;
    bool fadeStarted_ = false;
    bool cameraMissingLogged_ = false;
    bool otherVehicleResetPending_ = false;
    bool carriedByHelicopter_ = false;
};

}  // namespace lotbreak
