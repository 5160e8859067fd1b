/*
 * Plays a level to its end by stepping the running game and queueing taps. Play reads the board
 * each frame, stops on a win or a loss, and otherwise looks now and then for parked cars to tap.
 * SafeToTap judges a car near signals or walkers by matching its simulated drive, frame by frame,
 * with predicted signal phases and walks. Those predictions count from frame_, so WatchSignals has
 * to run before a look. Paths and hazard flags are cached by object pointer for the player's life,
 * which ties one player to one loaded level.
 */
#include "LevelPlayer.h"

#include <cmath>

#include "PedestrianWalk.h"
#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/board/GameManager.h"
#include "game/board/Pedestrian.h"
#include "game/board/TrafficSignal.h"
#include "game/board/Vehicle.h"

namespace lotbreak {

namespace {

// Predictions turn frame counts into seconds with this, so one step of the game, engine or
// injected, must advance the board by this much.
constexpr double kFrame = engine::Time::kFixedStep;
constexpr double kWalkerMargin = 0.3;
constexpr double kSignalMargin = 0.15;  // seconds of green kept on either side of a touch
constexpr int kStuckFrames = 60 * 20;
constexpr int kLookGap = 6;

glm::dvec3 D(const engine::Vec3& v) {
    return {v.x, v.y, v.z};
}

// The board's own view of a car, as the drive model needs it.
VehicleTemplate TemplateOf(const Vehicle* v) {
    VehicleTemplate t;
    auto* tr = v->transform();
    t.name = v->gameObject()->name;
    t.position = D(tr->position());
    const auto f = tr->forward();
    // Yaw 0 looks along +z and turns towards +x: a forward of (1, 0, 0) gives atan2(1, 0), or 90
    // degrees.
    t.yaw = std::atan2(f.x, f.z) * 180.0 / M_PI;
    // The number is carried over as it is, so both enums must list the routes in the same order.
    t.directionType = static_cast<RouteType>(static_cast<int>(v->directionType));
    for (const auto& p : v->vehicleWaypoints) t.waypoints.push_back(D(p));
    return t;
}

SignalTemplate TemplateOf(engine::GameObject* signalObject) {
    SignalTemplate s;
    s.name = signalObject->name;
    s.position = D(signalObject->transform()->position());
    if (auto* box = signalObject->GetComponent<engine::BoxCollider>()) {
        const auto scale = signalObject->transform()->localScale();
        s.size = {box->size.x * scale.x, box->size.y * scale.y, box->size.z * scale.z};
    }
    return s;
}

}  // namespace

std::vector<LevelPlayer::Car> LevelPlayer::Cars() const {
    std::vector<Car> out;
    auto* gm = GameManager::Instance.get();
    auto* container = gm ? gm->vehicles.get() : nullptr;
    if (!container) return out;
    for (auto* child : container->transform()->children()) {
        auto* go = child->gameObject();
        if (go->isDestroyed() || !go->activeInHierarchy()) continue;
        if (auto* v = go->GetComponent<Vehicle>()) out.push_back({go, v});
    }
    return out;
}

// Simulates the drive on a model holding just this car and the signals, then keeps it for later
// looks. Other cars are left out, as Play asks only once the game finds the way free. Signals go
// in by their order in signals_, so a contact's index points back into that list.
const DriveResult& LevelPlayer::PathOf(Vehicle* v) {
    auto it = paths_.find(v);
    if (it != paths_.end()) return it->second;
    LevelTemplate level;
    level.vehicles.push_back(TemplateOf(v));
    for (auto* s : signals_) level.trafficSignals.push_back(TemplateOf(s));
    BoardModel board(level);
    DriveSimulator sim;
    std::vector<Obstacle> signals;
    for (int i = 0; i < static_cast<int>(level.trafficSignals.size()); ++i)
        signals.push_back({ObstacleKind::Signal, i, board.SignalBox(i)});
    return paths_.emplace(v, sim.Drive(board, 0, signals)).first->second;
}

void LevelPlayer::WatchSignals() {
    for (auto* s : signals_) {
        auto* signal = s->GetComponent<TrafficSignal>();
        if (!signal) continue;
        // The first sighting counts as the start of a phase; after that, `since` moves only when
        // the light flips.
        auto [it, added] = phases_.try_emplace(s, SignalPhase{signal->isOpen, frame_});
        if (!added && it->second.open != signal->isOpen) it->second = {signal->isOpen, frame_};
    }
}

bool LevelPlayer::SignalOpenIn(engine::GameObject* s, int ahead) const {
    auto* signal = s->GetComponent<TrafficSignal>();
    auto it = phases_.find(s);
    if (!signal || it == phases_.end()) return true;
    double t = (frame_ - it->second.since + ahead) * kFrame;
    bool open = it->second.open;
    // Uses up whole phases until the time left falls inside one. Open for 2 s and closed for 3 s,
    // 2.5 s after turning open leaves 0.5 s into the closed phase: false. The guard ends the loop
    // if both spans are 0, and the signal then counts as closed.
    for (int guard = 0; guard < 1000; ++guard) {
        const double span = open ? signal->timeOpen : signal->timeClosed;
        if (t < span) return open;
        t -= span;
        open = !open;
    }
    return false;
}

// A cheap test, run once per car, that spares cars far from hazards the simulated drive.
bool LevelPlayer::NearHazard(const Vehicle* v) const {
    // Points along the route every half unit, against each signal's box and each walker's walk, with
    // room for the car's half diagonal and the walker's size.
    constexpr double kReach = 1.6;
    std::vector<Footprint> zones;
    for (auto* s : signals_) {
        const auto t = TemplateOf(s);
        zones.push_back({{t.position.x, t.position.z}, 0.0, {t.size.x / 2 + kReach, t.size.z / 2 + kReach}});
    }
    for (auto* w : walkers_) {
        auto* walker = w->GetComponent<Pedestrian>();
        if (!walker) continue;
        const glm::dvec2 a{walker->waypoint1.x, walker->waypoint1.z},
            b{walker->waypoint2.x, walker->waypoint2.z};
        const glm::dvec2 c = (a + b) / 2.0, d = b - a;
        const double len = glm::length(d);
        // The long side follows the walk: 4 units between waypoints give half extents of 1.9
        // across and 3.9 along. A walk of no length has no direction, so its heading is set to 0.
        zones.push_back({c, len > 1e-9 ? HeadingOf(d) : 0.0, {kReach + 0.3, len / 2 + kReach + 0.3}});
    }
    glm::dvec2 from{v->transform()->position().x, v->transform()->position().z};
    for (const auto& p : v->vehicleWaypoints) {
        const glm::dvec2 to{p.x, p.z};
        // Samples lie at most half a unit apart: 1.2 units give 3 steps of 0.4. A repeated
        // waypoint still gives 1 step, which avoids dividing by 0.
        const int steps = 1 + static_cast<int>(glm::length(to - from) / 0.5);
        for (int i = 0; i <= steps; ++i) {
            const glm::dvec2 at = from + (to - from) * (static_cast<double>(i) / steps);
            for (const auto& z : zones)
                if (z.Contains(at)) return true;
        }
        from = to;
    }
    return false;
}

bool LevelPlayer::SafeToTap(Vehicle* v) {
    if (signals_.empty() && walkers_.empty()) return true;
    if (!hazardous_.count(v)) hazardous_[v] = NearHazard(v);
    if (!hazardous_[v]) return true;
    const auto& path = PathOf(v);
    const auto& signals = signals_;
    // The added 1 makes up for the truncation: with a step of 0.02 s, 7.5 frames would become 7,
    // and 8 are kept.
    const int margin = static_cast<int>(kSignalMargin / kFrame) + 1;
    for (const auto& [k, index] : path.signalContacts) {
        if (index >= static_cast<int>(signals.size())) continue;
        for (int d = -margin; d <= margin; ++d)
            if (!SignalOpenIn(signals[index], k + d)) return false;
    }
    const int frames = static_cast<int>(path.path.size());
    for (auto* w : walkers_) {
        auto* walker = w->GetComponent<Pedestrian>();
        if (!walker) continue;
        const int target = walker->targetWaypoint == walker->waypoint1 ? 0 : 1;
        // Starts from the walker's present place, target and waiting time, so the walk is worked
        // out again at each look while the car's path is reused.
        PedestrianWalk walk(D(w->transform()->position()), target, walker->timeSinceArrival,
                            D(walker->waypoint1), D(walker->waypoint2), frames + 2, kFrame, walker->speed,
                            walker->stayTime);
        const Footprint box{{0, 0}, 0.0, {0.3, 0.3}};
        for (int k = 0; k < frames; ++k) {
            Footprint at = box;
            at.center = walk.At(k);
            if (path.path[k].Gap(at) < kWalkerMargin) return false;
        }
    }
    return true;
}

// The first match wins, so a stopped walker is named even when the moves have run out too.
std::string LevelPlayer::LostReason() const {
    for (auto* w : walkers_)
        if (auto* walker = w->GetComponent<Pedestrian>(); walker && !walker->canMove) return "pedestrian";
    auto* gm = GameManager::Instance.get();
    if (gm && gm->movesCount <= 0) return "moves";
    if (Vehicle::levelFailOnCollision) return "collisions";
    return "input blocked";
}

LevelPlay LevelPlayer::Play() {
    LevelPlay play;
    auto* gm = GameManager::Instance.get();
    if (!gm) {
        play.result = "no level on the board";
        return play;
    }
    play.cars = gm->vehiclesCount;
    signals_ = engine::GameObject::FindGameObjectsWithTag("Traffic Signal");
    walkers_ = engine::GameObject::FindGameObjectsWithTag("Pedestrian");
    std::vector<Car> cars;
    int childCount = -1, idle = 0, lastSignature = -1, lastLook = -kLookGap;
    bool waiting = false, changed = true;
    for (frame_ = 0; frame_ < maxFrames_; ++frame_) {
        gm = GameManager::Instance.get();
        if (!gm || !gm->vehicles.get()) {
            play.result = "the level scene went away";
            break;
        }
        play.movesLeft = gm->movesCount;
        // Tested before the input lock, so a cleared board counts as won even if input is off.
        if (gm->vehiclesCount <= 0) {
            play.result = "won";
            break;
        }
        if (!Vehicle::canTakeInput) {
            play.result = LostReason();
            break;
        }
        WatchSignals();
        if (gm->vehicles->transform()->childCount() != childCount) {
            cars = Cars();
            childCount = gm->vehicles->transform()->childCount();
        }
        bool busy = GameManager::movingVehicleWillCollide, driving = false;
        int inside = 0;
        for (const auto& c : cars) {
            auto* v = c.vehicle;
            busy = busy || v->movementRestriction;
            if (v->movementRestriction && v->canMove && paths_.erase(v)) ++play.crashes;
            if (!v->canMove || v->hasReachedFinalWaypoint) continue;
            driving = true;
            const auto p = c.object->transform()->position();
            inside += std::abs(p.x) <= 5.5f && std::abs(p.z) <= 8.5f;
        }
        // A way opens only when a car leaves the lot or the board (the rays run on past the routes).
        const int signature = inside * 1000 + static_cast<int>(cars.size());
        // Stays set until a look takes place, so a change seen while the board is busy is not
        // lost.
        changed = changed || signature != lastSignature;
        lastSignature = signature;
        // Looking costs three rays a car: after a change, look again a few frames later at most.
        const bool look = (changed && frame_ - lastLook >= kLookGap) || (waiting && frame_ % 3 == 0) ||
                          frame_ - lastLook >= 30;
        if (!busy && look) {
            waiting = changed = false;
            lastLook = frame_;
            int tapped = 0;
            for (const auto& c : cars) {
                auto* v = c.vehicle;
                if (v->canMove || v->hasReachedFinalWaypoint || !v->CheckAvailablityForMovement()) continue;
                // A car whose contact box is off (a tutorial step not reached yet) cannot be tapped.
                auto* box = c.object->GetComponent<engine::BoxCollider>();
                if (!box || !box->enabled()) continue;
                if (!SafeToTap(v)) {
                    waiting = true;
                    continue;
                }
                engine::Input::QueueObjectTap(c.object);
                ++tapped;
            }
            play.taps += tapped;
            if (tapped) idle = 0;
        }
        // Waiting for a hazard counts as activity, so a long red light does not end the play as
        // stuck.
        idle = (driving || busy || waiting) ? 0 : idle + 1;
        if (idle > kStuckFrames) {
            play.result = "stuck";
            break;
        }
        if (step_)
            step_();
        else
            engine::Engine::Step();
    }
    if (play.result.empty()) play.result = "out of time";
    play.frames = frame_;
    return play;
}

}  // namespace lotbreak
