#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
class Button;
}

namespace lotbreak {

// Buttons by keyboard and gamepad: Escape presses the close or back button of what is on top,
// Enter presses the highlighted button or the screen's main one (Continue, Play, OK, ...), arrows,
// Tab and the pad move a highlight over the buttons a player could press now. Presses go through
// the same tap path as the mouse.
class UiNavigator {
  public:
    // Screen rectangle (origin bottom left) of a button.
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
    };

    // Active, interactable buttons not covered by anything at their centre, in drawing order.
    static std::vector<engine::Button*> ReachableButtons();
    static Box ScreenBox(engine::Button* button);
    // The words of an object's name and its bindings' methods, lower case ("OKClicked": ok, clicked).
    static std::vector<std::string> Words(engine::Button* button);
    static bool IsBack(engine::Button* button);
    // Rank of a main button's words (continue first), -1 when it is none.
    static int MainRank(engine::Button* button);

    // Closes the full-screen ad, else presses the topmost back or close button; false when none shows.
    bool Back();
    // The highlighted button, else the screen's main button, pressed; false when there is none.
    bool Confirm();
    // Moves the highlight to the nearest button in a direction (dx, dy: screen axes, y up).
    void Move(int dx, int dy);
    // Moves the highlight through the buttons in reading order (step +1 / -1).
    void Next(int step);
    // The highlighted button while it can still be pressed, else null.
    engine::Button* focused() const;
    void ClearFocus() { focus_.Set(nullptr); }

  private:
    static void Press(engine::Button* button);
    engine::RefBase focus_;
};

}  // namespace lotbreak
