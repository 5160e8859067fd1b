#pragma once
#include <string>
#include <vector>

#include "BoardModel.h"
#include "DriveSimulator.h"

namespace lotbreak {

struct LevelFault {
    std::string object;  // the car (or signal, walker) concerned; empty for the level as a whole
    std::string reason;
};

struct CheckSettings {
    BoardSizes sizes;
    DriveSettings drive;
    glm::dvec2 boardHalf{5.0, 8.0};    // where parked cars must stand
    glm::dvec2 screenHalf{7.5, 13.4};  // generous bound of what the camera can show
    glm::dvec2 frameHalf{7.0, 9.1};    // what the level scene's camera frames between the controls
    double signalThroughGap = 0.3;     // a car that touches a signal passes this close to its middle
    double firstHazardShare = 0.4;     // share of the cars on a hazard in the level that shows it first
    double minStartGap = 0.05;         // parked boxes closer than this count as overlapping
    double nearMissGap = 0.1;          // a drive passing closer than this is too close to call
    double pushDistance = 2.0;         // how far a crash may push the car it hits
    double pedestrianMargin = 0.2;
    double pedestrianSpeed = 2.0, pedestrianStay = 2.0;
    int additionalMoves = 10;
    double tapWindow = 20.0;  // seconds searched for a moment to pass signals and walkers
};

// Where a level stands in the sequence: the first level with signals (or walkers) shows them off, so
// its hazard must lie on the way of about half the cars.
struct LevelRole {
    bool firstSignals = false;
    bool firstWalkers = false;
};

// Checks a level template against how the board plays it (see LevelChecker.cpp for the rules).
class LevelChecker {
  public:
    explicit LevelChecker(CheckSettings settings = {}) : settings_(settings) {}
    std::vector<LevelFault> Check(const LevelTemplate& level, LevelRole role = {}) const;
    // Cars whose drive passes through each signal and each walker's walk (in level order).
    struct HazardRoutes {
        std::vector<std::vector<int>> signals, walkers;
    };
    HazardRoutes RoutesThroughHazards(const LevelTemplate& level,
                                      std::vector<LevelFault>* brushes = nullptr) const;
    const CheckSettings& Settings() const { return settings_; }

  private:
    void CheckNames(const LevelTemplate& level, std::vector<LevelFault>& out) const;
    void CheckRoutes(const LevelTemplate& level, std::vector<LevelFault>& out) const;
    void CheckPlacement(const BoardModel& board, std::vector<LevelFault>& out) const;
    void CheckFrame(const BoardModel& board, std::vector<LevelFault>& out) const;
    void CheckHazards(const LevelTemplate& level, LevelRole role, std::vector<LevelFault>& out) const;
    void CheckHiddenCars(const BoardModel& board, std::vector<LevelFault>& out) const;
    void CheckDrives(const LevelTemplate& level, std::vector<LevelFault>& out) const;
    void CheckCrashes(const BoardModel& board, std::vector<LevelFault>& out) const;
    void CheckLaterCrashes(const LevelTemplate& level, std::vector<LevelFault>& out) const;
    void CheckPushes(const BoardModel& board, std::vector<LevelFault>& out) const;
    void CheckTutorial(const LevelTemplate& level, std::vector<LevelFault>& out) const;

    CheckSettings settings_;
};

}  // namespace lotbreak
