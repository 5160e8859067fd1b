#pragma once
#include <vector>

#include "engine/Component.h"
#include "game/menu/InfoScreen.h"

namespace lotbreak {

// Explains a new board element at the start of the level that first brings it, and holds the board
// (taps on cars, walking pedestrians) until the player closes the screen.
class InfoScreensManager : public engine::Component {
  public:
    std::vector<InfoScreen> infoScreens;

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    // One close hides every info screen and releases the board.
    void OnClickCloseScreen();

  private:
    static void SetBoardMoving(bool moving);
};

}  // namespace lotbreak
