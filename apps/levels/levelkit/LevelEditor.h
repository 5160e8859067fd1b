#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "BoardModel.h"
#include "LevelTemplate.h"

namespace lotbreak {

// Edits a level template the way a designer builds a board: cars placed, moved, turned and deleted on
// the lot's grid (their routes follow), signals on the roads, walkers with their walk, the level's
// name; every edit can be undone and redone. An edit that would leave a car off the board or on
// another car is refused, with the reason in `Message()`, and changes nothing.
class LevelEditor {
  public:
    LevelEditor();  // a blank lot
    explicit LevelEditor(LevelTemplate level);

    const LevelTemplate& Level() const { return level_; }
    // Grows by one with every change (edits, undo, redo), so a view knows when to look again.
    std::uint64_t Revision() const { return revision_; }
    const std::string& Message() const { return message_; }

    bool PlaceCar(glm::dvec2 at, double yawDegrees, RouteType type);
    // Moves a car by `delta`, in whole cells, keeping its place on the grid.
    bool MoveCar(int car, glm::dvec2 delta);
    // A quarter turn clockwise (seen from above), onto the nearest spot for the new heading.
    bool TurnCar(int car);
    bool SetCarKind(int car, RouteType type);
    bool DeleteCar(int car);

    bool PlaceSignal(glm::dvec2 at);
    bool SetSignalTiming(int signal, double timeOpen, double timeClosed);
    bool DeleteSignal(int signal);

    bool PlaceWalker(glm::dvec2 from, glm::dvec2 to);
    bool DeleteWalker(int walker);

    bool SetName(const std::string& name);

    bool Undo();
    bool Redo();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

    // The object under a point of the lot (x, z), or -1.
    int CarAt(glm::dvec2 p) const;
    int SignalAt(glm::dvec2 p) const;
    int WalkerAt(glm::dvec2 p) const;
    // Where a car would stand after `MoveCar(car, delta)`.
    glm::dvec2 MovedCenter(int car, glm::dvec2 delta) const;

    static constexpr size_t kHistory = 500;
    static constexpr double kMinTime = 0.5, kMaxTime = 10.0;  // a signal's open and closed seconds
    static constexpr size_t kMaxName = 40;

  private:
    // Runs an edit on a copy; keeps it (one undo step) only when the board is still sound.
    template <typename Edit>
    bool Apply(Edit edit);
    bool Fail(std::string why);
    // Why a car may not stand where it is in `level` ("" when it may).
    std::string CarFault(const LevelTemplate& level, int car) const;
    static std::string NextName(const std::vector<std::string>& taken, const char* prefix);

    LevelTemplate level_;
    std::vector<LevelTemplate> undo_, redo_;
    std::uint64_t revision_ = 0;
    std::string message_;
    BoardSizes sizes_;
};

}  // namespace lotbreak
