#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/EditorLayout.h"
#include "apps/desktop/WindowLayer.h"
#include "levelkit/DriveSimulator.h"
#include "levelkit/LevelEditor.h"
#include "levelkit/LevelReview.h"

namespace lotbreak {

class SpriteAtlas;

// The level editor in the window: the lot with its cars, signals and walkers, edited with the mouse
// and the keyboard; the live panel of what the level tools say of the board; save, and a play-test
// request that the app carries out in the real level scene.
class EditorScreen : public WindowLayer {
  public:
    enum class Tool { Car, Signal, Walker };
    enum class Kind { None, Car, Signal, Walker };
    struct Selection {
        Kind kind = Kind::None;
        int index = -1;
    };
    // The way the focused car drives when tapped as the board stands.
    struct Preview {
        int car = -1;
        std::vector<glm::dvec2> path;
        int crashedInto = -1;
    };

    EditorScreen(SpriteAtlas& atlas, bool force);

    // FILE, or a blank lot for "". A file that cannot be used leaves a blank lot, with every fault
    // (and the field it names) in the message; saving then never writes over that file.
    void Open(const std::string& file);
    // Looks at the board again after a change (the live panel and the route preview).
    void Update();

    bool Handle(const SDL_Event& event, int width, int height) override;
    void Draw(DrawList& list, int width, int height) override;
    bool CoversGame() const override { return true; }

    // The buttons' and keys' actions.
    void Do(EditorLayout::Action action);
    bool Save();
    // Plays the board in the level scene, headless, as `lotbreak-levels check` does: every blocked car
    // must crash and come back, and the level must be won within its moves. Adds what fails to the
    // panel until the next change.
    void CheckInGame();
    // True once after the player asked for a play-test.
    bool TakePlayRequest();
    // True once after Escape with nothing selected: leave the editor (when opened from the game).
    bool TakeCloseRequest();
    void Say(const std::string& text, bool error = false);

    const LevelEditor& editor() const { return editor_; }
    LevelEditor& editor() { return editor_; }
    const ReviewFigures& figures() const { return figures_; }
    const Selection& selection() const { return selection_; }
    void Select(Kind kind, int index);
    const Preview& preview() const { return preview_; }
    Tool tool() const { return tool_; }
    RouteType carKind() const { return carKind_; }
    const std::string& message() const { return message_; }
    bool messageIsError() const { return messageError_; }
    const std::string& file() const { return file_; }
    bool renaming() const { return renaming_; }
    const std::string& nameDraft() const { return nameDraft_; }
    // A car held by the mouse: where it would land.
    std::optional<glm::dvec2> dragTarget() const;
    int draggedCar() const { return dragging_ && selection_.kind == Kind::Car ? selection_.index : -1; }
    // A walk being drawn.
    std::optional<std::pair<glm::dvec2, glm::dvec2>> walkDraft() const;

  private:
    bool HandleKey(const SDL_KeyboardEvent& key);
    bool HandleRenameKey(const SDL_KeyboardEvent& key);
    void Press(float x, float y, bool right, const EditorLayout& layout);
    void Release(float x, float y, const EditorLayout& layout);
    void PressLot(glm::dvec2 at, bool right);
    void SetKind(RouteType kind);
    void NudgeSignal(double open, double closed);
    void StartRename();
    void FinishRename(bool keep);
    void Report(bool ok);
    void KeepSelectionValid();
    void UpdatePreview();
    int FocusCar() const;

    SpriteAtlas& atlas_;
    bool force_;
    LevelEditor editor_;
    LevelReview review_;
    ReviewFigures figures_;
    std::uint64_t reviewed_ = UINT64_MAX;
    std::string file_;
    bool fileUsable_ = true;
    LevelRole role_;  // the opened file's place among the levels beside it  // false after a load that
                      // failed: saving must not replace that file
    Tool tool_ = Tool::Car;
    RouteType carKind_ = RouteType::Forward;
    double placeYaw_ = 0;
    Selection selection_;
    int hover_ = -1;
    Preview preview_;
    std::uint64_t previewRevision_ = UINT64_MAX;
    DriveSimulator drive_;
    // The mouse: held down on the lot at `downAt` (lot units), now at `pointer_`.
    bool down_ = false, dragging_ = false;
    glm::dvec2 downAt_{0.0}, pointer_{0.0};
    float downX_ = 0, downY_ = 0;
    bool renaming_ = false;
    std::string nameDraft_;
    std::string message_;
    bool messageError_ = false;
    bool playRequested_ = false;
    bool closeRequested_ = false;
};

}  // namespace lotbreak
