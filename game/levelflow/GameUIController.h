#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace lotbreak {

// The level scene's controller: the level badge and moves counter, and the screens that cover the
// board (completion, failure, boss offer, settings).
class GameUIController : public engine::Component {
  public:
    static inline engine::Ref<GameUIController> Instance;

    engine::Ref<engine::Image> levelNumberImage;
    std::string numOfMovesPanel = "numOfMovesPanel";  // the badge's picture in its moves form
    engine::Ref<engine::Text> levelNumberText;
    engine::Ref<engine::Text> movesCountText;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    // The level badge.
    void ShowLevelNumber(int number);
    void SetNumberOfMovesPanel();
    void TurnOffLevelNumberImage();
    void SetMovesCountText(int movesCount);

    // Screens over the board; filled in by the level flow.
    void ShowBossLevelScreen();
    void ShowFailedScreen(bool isPedestrian, bool isCollisions, bool isNumOfMoves);
    void CompleteLevel();
    void HintInfoSetActive(bool activate);
    void HelicopterInfoSetActive(bool activate);

    static void StaticReset();
};

}  // namespace lotbreak
