#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace lotbreak {

// The challenge list of the menu: one button per challenge, each purchasable from a level number
// on, and the stored marks of which challenges are unlocked and which were played.
class ChallengeModeButtonsManager : public engine::Component {
  public:
    static inline engine::Ref<ChallengeModeButtonsManager> Instance;

    int numberofLevels = 50;
    engine::PrefabRef buttonPrefab{"ChallengeModeButton"};
    engine::Ref<engine::GameObject> buttonsParent;
    int levelGap = 5;
    int startingLevels = 10;
    std::vector<bool> unlockedChallengeLevels;
    std::vector<bool> playedChallengeLevels;

    // Store keys: the prefix followed by the zero-based index in decimal.
    static inline const std::string kUnlockedKey = "unlockedChallengeLevels";
    static inline const std::string kPlayedKey = "playedChallengeLevels";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    void GetChallengeModeState();
    void GetPlayedLevelsState();
    void SaveChallengeModeState();
    void SavePlayedLevelsState();
    void SetChallengeLevelState(int i, bool state);
    void SetPlayedLevelState(int i, bool state);
    int GetPlayedLevelsLength();

    static void StaticReset();

  private:
    void BuildList();
    int Count() const;
};

}  // namespace lotbreak
