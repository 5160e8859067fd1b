#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Text.h"

namespace lotbreak {

// Short messages to the player in a box that hides itself. Messages are not queued: a new one
// replaces the text at once and the earlier timer still hides the box.
// The box takes the first of its `boxHeights` (its anchored height) where it hides no button a finger
// could press, else the one hiding fewest.
// Long-lived: the first one created is kept across scene loads, later copies destroy themselves.
class DialogueManager : public engine::Component {
  public:
    static inline engine::Ref<DialogueManager> Instance;

    engine::Ref<engine::GameObject> dialogueBox;
    engine::Ref<engine::Text> dialogueText;
    float turnOffTime = 1.5f;
    std::vector<float> boxHeights;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void ShowDialogueBox(const std::string& message);
    // The message on screen, or "" while the box is hidden (the runner's `dialogue`).
    std::string ShownText() const;

    static void Reset();

  private:
    engine::Seq HideAfterDelay();
    void PlaceClearOfButtons();
};

}  // namespace lotbreak
