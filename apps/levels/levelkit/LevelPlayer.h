#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DriveSimulator.h"
#include "engine/GameObject.h"

namespace lotbreak {

class Vehicle;

struct LevelPlay {
    std::string result;  // "won", or why it was lost: "moves", "pedestrian", "collisions", "stuck", ...
    int cars = 0;
    int movesLeft = 0;
    int frames = 0;
    int taps = 0;
    int crashes = 0;  // drives that ended in a crash (a tapped car the game's own check called free)
};

// Plays the level on the board of the running level scene the way a careful player would: taps
// every car whose way the game calls free, all at once, unless a red signal or a walker would be
// in its way while it drives; otherwise waits.
class LevelPlayer {
  public:
    explicit LevelPlayer(int maxFrames = 60 * 300) : maxFrames_(maxFrames) {}
    // `step` runs one game frame in place of Engine::Step (a benchmark times each frame).
    LevelPlayer(int maxFrames, std::function<void()> step) : maxFrames_(maxFrames), step_(std::move(step)) {}
    LevelPlay Play();

  private:
    struct Car {
        engine::GameObject* object = nullptr;
        Vehicle* vehicle = nullptr;
    };
    std::vector<Car> Cars() const;
    bool SafeToTap(Vehicle* v);
    bool NearHazard(const Vehicle* v) const;
    const DriveResult& PathOf(Vehicle* v);
    bool SignalOpenIn(engine::GameObject* signal, int framesAhead) const;
    void WatchSignals();
    std::string LostReason() const;

    int maxFrames_;
    std::function<void()> step_;
    int frame_ = 0;
    std::map<const Vehicle*, DriveResult> paths_;
    std::map<const Vehicle*, bool> hazardous_;
    struct SignalPhase {
        bool open = true;
        int since = 0;  // frame the current phase began
    };
    std::map<engine::GameObject*, SignalPhase> phases_;
    std::vector<engine::GameObject*> signals_, walkers_;
};

}  // namespace lotbreak
