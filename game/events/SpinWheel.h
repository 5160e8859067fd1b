#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "game/events/RewardType.h"
#include "game/events/WheelSector.h"

namespace lotbreak {

// The menu's wheel of reward sectors; it sits on the wheel and turns it. A spin comes from the stock
// or a rewarded ad; the wheel speeds up for a fixed time and stops, and the sector under its final
// angle is offered once, or twice over for another ad.
class SpinWheel : public engine::Component {
  public:
    bool isSpinning = false;
    float spinSpeed = 0;  // degrees per second
    float maxSpinSpeed = 500;
    float spinAcceleration = 10;
    float spinDuration = 6.766f;
    RewardType currentRewardType = RewardType::None;
    engine::Ref<engine::Text> spinCountText;
    engine::Ref<engine::GameObject> claimRewardPanel;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::GameObject> coinGO;
    engine::Ref<engine::GameObject> hintGO;
    engine::Ref<engine::GameObject> helicopterGO;
    std::vector<WheelSector> wheelSectors;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void OnClickSpin();
    void OnClickRewardedSpin();
    void StartSpin();
    void StopSpin();
    void CalculateSectorAngles();
    RewardType DetermineAndSetReward();
    RewardType DetermineAndClaimReward(int multiplier);
    void OnClickClaimReward();
    void OnClickClaimX2Reward();
    void UpdateSpinsCountText();

    // The wheel's angle about the screen normal in [0, 360), as the landing sector is read from it.
    float LandingAngle() const;
    // The sector under the wheel's angle, or null when no sector spans it.
    const WheelSector* LandingSector() const;

  private:
    // Waits `duration`, then stops the spin numbered `spin` if it is still the one turning.
    engine::Seq SpinForDuration(double duration, int spin);
    int spinNumber_ = 0;
    double spinEndsAt_ = 0;
    double timeLeftWhenHidden_ = 0;
};

}  // namespace lotbreak
