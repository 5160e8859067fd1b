#pragma once
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace lotbreak {

// One challenge of the list, in one of its groups: locked (with the requirement notice or the unlock
// button), ready to play (Play and a reward icon) or completed.
class ChallengeModeButton : public engine::Component {
  public:
    engine::Ref<engine::Text> levelNumberText;
    engine::Ref<engine::Button> unlockButton;
    engine::Ref<engine::GameObject> completeLevelImage;
    engine::Ref<engine::GameObject> lockedElements;
    engine::Ref<engine::GameObject> playElements;
    engine::Ref<engine::GameObject> completedElements;
    engine::Ref<engine::GameObject> helicopterReward;
    engine::Ref<engine::GameObject> hintReward;
    engine::Ref<engine::GameObject> trophyReward;
    int coinsRequired = 150;
    int myLevelNumber = 0;
    int firstLevelStart = 16;
    int buttonIndex = 0;

    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void SetupButton(int levelNumber, int requiredLevelNumber, bool unlocked, bool played);
    void UnlockLevel();
    void OnClickPlayButton();
    void OpenPlayElements();
    void OpenCompletedElements();
    void DetermineReward();

  private:
    void ShowRequirement(int requiredLevelNumber, bool reached);
    // Arms the level scene for this challenge's board.
    void ArmChallenge() const;
};

}  // namespace lotbreak
