/*
 * Holds the editor's interactive state and turns SDL events into level edits. Handle sends each
 * event to the pointer or key methods, which call the LevelEditor and pass its result to Report,
 * where the message is set and the selection repaired. Draw runs Update before painting, and this
 * refreshes the figures when the level's revision changes and the route preview when the revision
 * or the focused car does. The pointer is kept in world coordinates for edits and the press point
 * also in pixels for the drag threshold. Wishes to play or close are left as flags for the owner
 * to collect.
 */
#include "apps/desktop/EditorScreen.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "apps/desktop/EditorPainter.h"
#include "apps/desktop/InputMapper.h"
#include "apps/desktop/PlayTest.h"
#include "engine/ProcessState.h"
#include "engine/SettingsStore.h"
#include "levelkit/BoardModel.h"
#include "levelkit/GameLevelCheck.h"
#include "levelkit/LevelFile.h"

namespace lotbreak {

namespace {

// Seconds added or taken by one press of an arrow key.
constexpr double kTimeStep = 0.5;
constexpr int kPreviewStride = 2;  // frames of the drive between preview points

// Puts a newline between lines but not after the last; an empty list gives an empty string.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

}  // namespace

EditorScreen::EditorScreen(SpriteAtlas& atlas, bool force) : atlas_(atlas), force_(force) {}

void EditorScreen::Open(const std::string& file) {
    file_ = file;
    // Becomes false only when a file exists but cannot be read; Save then avoids writing to that
    // path.
    fileUsable_ = true;
    role_ = {};
    // The old index refers to the level being replaced, so it must not outlive it.
    selection_ = {};
    if (file.empty()) {
        editor_ = LevelEditor();
        Say("A blank lot: click to place a car");
        return;
    }
    std::error_code ec;
    // The error_code form does not throw; a failed query gives false and is handled as a new file.
    if (!std::filesystem::exists(file, ec)) {
        // A new file: nothing there to lose, so Save writes it.
        editor_ = LevelEditor();
        Say("New level: Save writes " + std::filesystem::path(file).filename().string());
        return;
    }
    std::vector<std::string> errors;
    if (auto level = LevelFile::Read(file, errors)) {
        // The role must be read before the next line moves the level away.
        role_ = LevelFile::RoleOf(file, *level);
        editor_ = LevelEditor(std::move(*level));
        Say("Opened " + std::filesystem::path(file).filename().string());
        return;
    }
    editor_ = LevelEditor();
    fileUsable_ = false;
    if (errors.size() > 3) {
        // Counted before the resize cuts the list. Five errors give more = 2, and the message has
        // the first three followed by "... and 2 more".
        const size_t more = errors.size() - 3;
        errors.resize(3);
        errors.push_back("... and " + std::to_string(more) + " more");
    }
    Say("Cannot open: " + JoinLines(errors), true);
}

void EditorScreen::Update() {
    // The review is repeated only after an edit, not on every frame.
    if (reviewed_ != editor_.Revision()) {
        figures_ = review_.Review(editor_.Level(), role_);
        reviewed_ = editor_.Revision();
    }
    UpdatePreview();
}

// A selected car wins over the one under the pointer. With a signal or walker selected, the
// hovered car is still used; -1 means there is none.
int EditorScreen::FocusCar() const {
    if (selection_.kind == Kind::Car) return selection_.index;
    return hover_;
}

void EditorScreen::UpdatePreview() {
    const int car = FocusCar();
    // Nothing to do while both the car and the level are the same. The revision is checked too,
    // because an edit elsewhere can change where this car's drive ends.
    if (car == preview_.car && previewRevision_ == editor_.Revision()) return;
    previewRevision_ = editor_.Revision();
    preview_ = {};
    preview_.car = car;
    if (car < 0 || car >= static_cast<int>(editor_.Level().vehicles.size())) return;
    const BoardModel board(editor_.Level());
    const DriveResult r = drive_.Drive(board, car, board.Obstacles(car));
    // Starts the line at the car's own centre, ahead of the first frame of the drive.
    preview_.path.push_back(board.CarBox(car).center);
    for (size_t i = 0; i < r.path.size(); i += kPreviewStride) preview_.path.push_back(r.path[i].center);
    // The stride can skip the last frame, so the end is added separately. Six frames give indices
    // 0, 2, 4 and then 5; five frames give 4 twice, which adds only a segment of no length.
    if (!r.path.empty()) preview_.path.push_back(r.path.back().center);
    // The other car is recorded only for a crash, since the painter takes any index from 0 up as
    // one.
    if (r.outcome == DriveResult::Outcome::Crashed) preview_.crashedInto = r.crashedInto;
}

// There is one message at a time, and an empty one makes the panel show the key hints instead.
void EditorScreen::Say(const std::string& text, bool error) {
    message_ = text;
    messageError_ = error;
}

void EditorScreen::Report(bool ok) {
    // Refusals say why; a no-op says nothing.
    if (!ok && !editor_.Message().empty()) Say(editor_.Message(), true);
    // Success clears the previous message, so a caller with something to say must call Say after
    // Report.
    if (ok) Say("");
    KeepSelectionValid();
}

void EditorScreen::Select(Kind kind, int index) {
    selection_ = {kind, index};
    KeepSelectionValid();
}

// Checks only that the index is in range, not that it still means the same object. With car 3 of
// four selected, an undo that leaves three cars clears the selection, since 3 >= 3. Kind None
// counts as 0, so it always falls back to the default selection.
void EditorScreen::KeepSelectionValid() {
    const auto& l = editor_.Level();
    const int count = selection_.kind == Kind::Car      ? static_cast<int>(l.vehicles.size())
                      : selection_.kind == Kind::Signal ? static_cast<int>(l.trafficSignals.size())
                      : selection_.kind == Kind::Walker ? static_cast<int>(l.pedestrians.size())
                                                        : 0;
    if (selection_.index < 0 || selection_.index >= count) selection_ = {};
    if (hover_ >= static_cast<int>(l.vehicles.size())) hover_ = -1;
}

// Reads and clears the flag in one step, so each request is acted on once; TakeCloseRequest does
// the same.
bool EditorScreen::TakePlayRequest() {
    const bool r = playRequested_;
    playRequested_ = false;
    return r;
}

bool EditorScreen::TakeCloseRequest() {
    const bool r = closeRequested_;
    closeRequested_ = false;
    return r;
}

std::optional<glm::dvec2> EditorScreen::dragTarget() const {
    if (!dragging_ || selection_.kind != Kind::Car) return std::nullopt;
    // Asks the editor where the move would put the car without making it. The result is relative
    // to the level's position, which the painter adds.
    return editor_.MovedCenter(selection_.index, pointer_ - downAt_);
}

std::optional<std::pair<glm::dvec2, glm::dvec2>> EditorScreen::walkDraft() const {
    // An empty selection tells a walk begun on free ground from a press that picked an object with
    // the Walker tool active.
    if (!down_ || tool_ != Tool::Walker || selection_.kind != Kind::None) return std::nullopt;
    return std::make_pair(downAt_, pointer_);
}

// Do passes ReverseRight for every reverse request, so the flip happens here: a selected car
// already on ReverseRight goes to ReverseLeft, and one on ReverseLeft goes back. A selected
// forward car simply gets ReverseRight.
void EditorScreen::SetKind(RouteType kind) {
    tool_ = Tool::Car;
    // Reverse asked again of a reversing car backs it out the other way.
    if (kind == RouteType::ReverseRight && IsReverse(carKind_) && selection_.kind == Kind::Car &&
        IsReverse(editor_.Level().vehicles[selection_.index].directionType))
        kind = editor_.Level().vehicles[selection_.index].directionType == RouteType::ReverseRight
                   ? RouteType::ReverseLeft
                   : RouteType::ReverseRight;
    // Remembered even with no car selected, as it is the kind the next placed car gets.
    carKind_ = kind;
    if (selection_.kind == Kind::Car) Report(editor_.SetCarKind(selection_.index, kind));
}

void EditorScreen::NudgeSignal(double open, double closed) {
    if (selection_.kind != Kind::Signal) return;
    const auto& s = editor_.Level().trafficSignals[selection_.index];
    // The editor takes totals, not steps: with 2 seconds open, Up passes 2.5 and the closed time
    // unchanged.
    Report(editor_.SetSignalTiming(selection_.index, s.timeOpen + open, s.timeClosed + closed));
}

// Buttons and keys both end here, so each action must check its own preconditions, whatever the
// button looks like.
void EditorScreen::Do(EditorLayout::Action action) {
    using A = EditorLayout::Action;
    switch (action) {
        case A::Forward:
            return SetKind(RouteType::Forward);
        case A::Left:
            return SetKind(RouteType::Left);
        case A::Right:
            return SetKind(RouteType::Right);
        case A::Reverse:
            return SetKind(RouteType::ReverseRight);
        case A::Signal:
            tool_ = Tool::Signal;
            return Say("Click the top or bottom road to place a signal");
        case A::Walker:
            tool_ = Tool::Walker;
            return Say("Drag along the lot to draw a walk");
        case A::Turn:
            if (selection_.kind != Kind::Car) return Say("Select a car to turn it", true);
            // Makes the next placed car face the selected car's yaw plus a quarter turn. It is
            // read before TurnCar changes the yaw; 270 + 90 wraps to 0.
            placeYaw_ = std::fmod(editor_.Level().vehicles[selection_.index].yaw + 90.0, 360.0);
            return Report(editor_.TurnCar(selection_.index));
        case A::Delete:
            if (selection_.kind == Kind::Car)
                Report(editor_.DeleteCar(selection_.index));
            else if (selection_.kind == Kind::Signal)
                Report(editor_.DeleteSignal(selection_.index));
            else if (selection_.kind == Kind::Walker)
                Report(editor_.DeleteWalker(selection_.index));
            else
                return Say("Select something to delete it", true);
            // Report only checks the range, so without this the same index could quietly select a
            // neighbour of the deleted object.
            selection_ = {};
            return;
        case A::Undo:
            return Report(editor_.Undo());
        case A::Redo:
            return Report(editor_.Redo());
        case A::Play:
            if (editor_.Level().vehicles.empty()) return Say("Place a car before playing", true);
            playRequested_ = true;
            return;
        case A::Save:
            Save();
            return;
        case A::Rename:
            return StartRename();
    }
}

void EditorScreen::CheckInGame() {
    // Uses the figures from the last Update. Faults added below also block a second run until an
    // edit causes a new review.
    if (!figures_.solvable || !figures_.faults.empty())
        return Say("The game check plays a board the checks above pass: mend them first", true);
    std::string why, file;
    // Asked first, so that no temporary file is written when the check cannot run.
    if (!GameLevelCheck::Available(why)) return Say("No game check: " + why, true);
    if (!PlayTest::WriteTemporary(editor_.Level(), file, why)) return Say("No game check: " + why, true);
    // The check plays on, and empties, a store of its own.
    engine::SettingsStore::Open(":memory:");
    const auto faults = GameLevelCheck().Check(file, editor_.Level());
    engine::ResetProcessState();
    std::error_code ec;
    // A failure to delete the temporary file is ignored and does not affect the result.
    std::filesystem::remove(file, ec);
    // These join the figures on show, and stay until the next edit makes Update replace them.
    figures_.faults.insert(figures_.faults.end(), faults.begin(), faults.end());
    if (faults.empty()) return Say("In the game: blocked cars crash and come back; won within its moves");
    Say("In the game: " + std::to_string(faults.size()) + " faults", true);
}

bool EditorScreen::Save() {
    std::string target = file_;
    // A blank level has no path yet, and a file that could not be read must not be replaced by the
    // blank lot opened in its stead, so both take a name made from the level's name.
    if (target.empty() || !fileUsable_) target = LevelFile::FileNameFor(editor_.Level().name);
    std::string error;
    if (!LevelFile::Write(target, editor_.Level(), force_, error)) {
        Say("Not saved: " + error, true);
        return false;
    }
    // Adopted only after the write succeeded, so a failed save leaves the old path in place and
    // the next one goes to the same file.
    file_ = target;
    fileUsable_ = true;
    Say("Saved to " + target);
    return true;
}

void EditorScreen::StartRename() {
    renaming_ = true;
    // Typing changes this copy; the level is touched only when FinishRename keeps it.
    nameDraft_ = editor_.Level().name;
    // SDL sends SDL_TEXTINPUT events only while text input is on, so FinishRename must turn it off
    // again.
    SDL_StartTextInput();
    Say("Type the level's name, Enter to keep it, Escape to cancel");
}

void EditorScreen::FinishRename(bool keep) {
    renaming_ = false;
    SDL_StopTextInput();
    // Cancelling leaves the level as it was and clears the typing prompt.
    if (!keep) return Say("");
    Report(editor_.SetName(nameDraft_));
}

bool EditorScreen::HandleRenameKey(const SDL_KeyboardEvent& key) {
    switch (key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            FinishRename(true);
            break;
        case SDLK_ESCAPE:
            FinishRename(false);
            break;
        case SDLK_BACKSPACE:
            // Drops a whole UTF-8 character.
            while (!nameDraft_.empty() && (static_cast<unsigned char>(nameDraft_.back()) & 0xC0) == 0x80)
                nameDraft_.pop_back();
            // The loop above removes continuation bytes and this removes the lead byte. For "é",
            // stored as C3 A9, the loop drops A9 and this line C3; a plain ASCII letter skips the
            // loop.
            if (!nameDraft_.empty()) nameDraft_.pop_back();
            break;
        default:
            break;
    }
    // Every key counts as handled, so typing an S into the name does not also pick the Signal
    // tool.
    return true;
}

bool EditorScreen::HandleKey(const SDL_KeyboardEvent& key) {
    using A = EditorLayout::Action;
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0, shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    switch (key.keysym.sym) {
        case SDLK_z:
            // Z undoes with or without Ctrl; only Ctrl and Shift together redo.
            Do(ctrl && shift ? A::Redo : ctrl ? A::Undo : A::Undo);
            return true;
        case SDLK_y:
            Do(A::Redo);
            return true;
        case SDLK_s:
            Do(ctrl ? A::Save : A::Signal);
            return true;
        case SDLK_f:
            Do(A::Forward);
            return true;
        case SDLK_l:
            Do(A::Left);
            return true;
        case SDLK_r:
            Do(A::Right);
            return true;
        case SDLK_b:
            Do(A::Reverse);
            return true;
        case SDLK_w:
            Do(A::Walker);
            return true;
        case SDLK_c:
            // Goes back to placing cars without changing the kind or the selected car, unlike the
            // kind keys.
            tool_ = Tool::Car;
            return true;
        case SDLK_t:
        case SDLK_SPACE:
            Do(A::Turn);
            return true;
        case SDLK_DELETE:
        case SDLK_BACKSPACE:
            Do(A::Delete);
            return true;
        case SDLK_p:
            Do(A::Play);
            return true;
        case SDLK_g:
            CheckInGame();
            return true;
        case SDLK_n:
            Do(A::Rename);
            return true;
        case SDLK_UP:
            // The arrow keys have no effect unless a signal is selected.
            NudgeSignal(kTimeStep, 0);
            return true;
        case SDLK_DOWN:
            NudgeSignal(-kTimeStep, 0);
            return true;
        case SDLK_RIGHT:
            NudgeSignal(0, kTimeStep);
            return true;
        case SDLK_LEFT:
            NudgeSignal(0, -kTimeStep);
            return true;
        case SDLK_ESCAPE:
            // The first Escape drops the selection; closing is asked for only when nothing was
            // selected.
            if (selection_.kind == Kind::None) closeRequested_ = true;
            selection_ = {};
            return true;
        default:
            return false;
    }
}

void EditorScreen::PressLot(glm::dvec2 at, bool right) {
    // Objects are tried in the order car, signal, walker, so where they overlap the car is picked.
    const int car = editor_.CarAt(at);
    if (car >= 0) {
        Select(Kind::Car, car);
        // Taking over the car's kind lights its button and makes the next placed car match it.
        carKind_ = editor_.Level().vehicles[car].directionType;
        if (right) Do(EditorLayout::Action::Turn);
        return;
    }
    if (const int s = editor_.SignalAt(at); s >= 0) {
        Select(Kind::Signal, s);
        return Say("Up/Down: seconds open, Left/Right: seconds closed");
    }
    if (const int w = editor_.WalkerAt(at); w >= 0) return Select(Kind::Walker, w);
    selection_ = {};
    // A right click on free ground only deselects; it never places anything.
    if (right) return;
    if (tool_ == Tool::Car) {
        const bool ok = editor_.PlaceCar(at, placeYaw_, carKind_);
        Report(ok);
        // A new car is taken to be the last in the list, so size - 1 selects it; signals work the
        // same way.
        if (ok) Select(Kind::Car, static_cast<int>(editor_.Level().vehicles.size()) - 1);
    } else if (tool_ == Tool::Signal) {
        const bool ok = editor_.PlaceSignal(at);
        Report(ok);
        if (ok) Select(Kind::Signal, static_cast<int>(editor_.Level().trafficSignals.size()) - 1);
    }
}

void EditorScreen::Press(float x, float y, bool right, const EditorLayout& layout) {
    // Clicking anywhere keeps the name typed so far, just as Enter would.
    if (renaming_) FinishRename(true);
    if (!right)
        if (const auto* b = layout.ButtonAt(x, y)) return Do(b->action);
    if (!layout.InLot(x, y)) return;
    const glm::dvec2 at = layout.ToWorld(x, y);
    // Only the left button can start a drag, so a right press leaves this false.
    down_ = !right;
    dragging_ = false;
    // Both start at the same point, so the drag distance begins at zero.
    downAt_ = pointer_ = at;
    downX_ = x;
    downY_ = y;
    // On free ground the Walker tool waits for Release, which knows the second end of the walk. On
    // an object it falls through to PressLot and selects as usual.
    if (tool_ == Tool::Walker && editor_.CarAt(at) < 0 && editor_.SignalAt(at) < 0 &&
        editor_.WalkerAt(at) < 0) {
        selection_ = {};
        return;
    }
    PressLot(at, right);
}

void EditorScreen::Release(float x, float y, const EditorLayout& layout) {
    // Ignores the release of a press that began on a button or outside the lot.
    if (!down_) return;
    down_ = false;
    pointer_ = layout.ToWorld(x, y);
    if (dragging_ && selection_.kind == Kind::Car) {
        dragging_ = false;
        // The whole drag becomes a single edit, from the press point to the release point. A press
        // that never passed the threshold moves nothing.
        Report(editor_.MoveCar(selection_.index, pointer_ - downAt_));
        return;
    }
    dragging_ = false;
    if (tool_ == Tool::Walker && selection_.kind == Kind::None)
        Report(editor_.PlaceWalker(downAt_, pointer_));
}

bool EditorScreen::Handle(const SDL_Event& e, int width, int height) {
    // Built from the same window size as in Draw, so clicks are tested against the layout on
    // screen.
    const EditorLayout layout(width, height);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) return false;
            Press(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                  e.button.button == SDL_BUTTON_RIGHT, layout);
            return true;
        case SDL_MOUSEMOTION: {
            const float x = static_cast<float>(e.motion.x), y = static_cast<float>(e.motion.y);
            pointer_ = layout.ToWorld(x, y);
            // Measured in pixels, so a shaky click does not move a car at any zoom. Once set it
            // holds until release, even if the pointer comes back.
            if (down_ && std::hypot(x - downX_, y - downY_) > InputMapper::kDragThreshold) dragging_ = true;
            const int before = hover_;
            hover_ = layout.InLot(x, y) ? editor_.CarAt(pointer_) : -1;
            // Plain movement is reported as handled only when the hovered car changes, as
            // otherwise nothing visible has.
            return down_ || hover_ != before;
        }
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            Release(static_cast<float>(e.button.x), static_cast<float>(e.button.y), layout);
            return true;
        case SDL_TEXTINPUT:
            if (!renaming_) return false;
            // The limit counts bytes, not characters, and input that would exceed it is dropped
            // whole, so no UTF-8 character is split.
            if (nameDraft_.size() + std::strlen(e.text.text) <= LevelEditor::kMaxName)
                nameDraft_ += e.text.text;
            return true;
        case SDL_KEYDOWN:
            if (renaming_) return HandleRenameKey(e.key);
            return HandleKey(e.key);
        default:
            return false;
    }
}

void EditorScreen::Draw(DrawList& list, int width, int height) {
    // Must come first, because the painter reads the figures and preview directly.
    Update();
    EditorPainter(atlas_, *this).Draw(list, EditorLayout(width, height));
}

}  // namespace lotbreak
