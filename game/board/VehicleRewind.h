#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"

namespace lotbreak {

// One recorded frame of a car.
struct RecordedState {
    engine::Vec3 position{0};
    engine::Quat rotation{1, 0, 0, 0};
};

// Records a car's placement while it drives and plays it back after a crash, faster and faster (one
// more playback runner joins every frame), then snaps the car onto its starting place.
class VehicleRewind : public engine::Component {
  public:
    bool canRecordState = false;
    std::vector<RecordedState> stateStack;  // newest last
    bool isRewinding = false;
    float rewindSpeed = 1;
    float rewindDuration = 2;
    engine::Vec3 initialPosition{0};
    engine::Quat initialRotation{1, 0, 0, 0};

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

    void StartRewind();
    void RecordState();
    void Rewind();

  private:
    engine::Seq PlaybackRunner();
    void SnapToInitialPlace();
};

}  // namespace lotbreak
