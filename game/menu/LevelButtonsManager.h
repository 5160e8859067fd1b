#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/ScrollRect.h"
#include "game/menu/LevelButton.h"

namespace lotbreak {

// Builds the level map from the current level on, and advances the level index once after a won
// level, on the map's first frame (after the menu's opening steps have seen the old number).
class LevelButtonsManager : public engine::Component {
  public:
    // Set by the level scene when a normal level is left forwards; not stored.
    static inline bool playCompletedAnimation = false;

    int numberOfLevels = 70;
    engine::PrefabRef levelButtonPrefab{"LevelButton"};
    engine::Ref<engine::GameObject> levelButtonsParent;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<LevelButton> firstLevelButton;
    engine::Ref<LevelButton> secondLevelButton;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

    static void StaticFields(engine::FieldVisitor& v);
    static void Reset();

  private:
    void BuildMap();
    void PlayCompletion();
};

}  // namespace lotbreak
