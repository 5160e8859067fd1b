#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace lotbreak {

// Puts the level of the player's level number on the board and hands its cars to GameManager.
class LevelManager : public engine::Component {
  public:
    static inline engine::Ref<LevelManager> Instance;

    int maxNumberOfLevels = 100;
    int levelNumber = 0;
    int randomLevelIndexMin = 35;
    int randomLevelIndexMax = 99;  // exclusive

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void StartLevel();
    void StartLevelCallBack();
    void SetupChallengeMode();
    void StartLevelAtIndex(int index);

    // The placed copy of the level (null when the level could not be placed).
    engine::GameObject* placedLevel() const { return placedLevel_.get(); }

    static void StaticReset();

  private:
    engine::GameObject* PlaceLevel(int number);
    engine::GameObject* PlaceStandIn();
    engine::Ref<engine::GameObject> placedLevel_;
};

}  // namespace lotbreak
