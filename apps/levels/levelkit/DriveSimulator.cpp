/*
 * Steps one car along its route against still obstacles until it passes the last point, crashes or
 * runs out of frames. Each frame has a fixed order: contacts of the box left by the previous
 * frame, movement towards the current point, the look ahead, then any alignment that falls due.
 * Contacts are judged with the look-ahead result of the frame before, so changing this order
 * changes which touches count as crashes.
 */
#include "DriveSimulator.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace lotbreak {

namespace {

// One step of turning by spherical interpolation about the vertical axis (the short way).
double TurnTowards(double yaw, double target, double factor) {
    // The remainder lies between -pi and pi, which gives the short way round: from 3.0 to -3.0 the
    // raw difference is -6.0, but the turn is about +0.28.
    const double diff = std::remainder(target - yaw, 2 * M_PI);
    return yaw + diff * factor;
}

bool LookAheadSeesCar(const Footprint& self, const std::vector<Obstacle>& obstacles, double reach) {
    const glm::dvec2 dir = self.Forward();
    double best = std::numeric_limits<double>::infinity();
    bool car = false;
    // Only the nearest object counts, so a signal in front hides a car behind it. The reach runs
    // from the centre: 1.6 with a half length of 1.0 sees 0.6 past the nose.
    for (const auto& o : obstacles) {
        auto t = o.box.RayEntry(self.center, dir);
        if (t && *t <= reach && *t < best) {
            best = *t;
            car = o.kind == ObstacleKind::Vehicle;
        }
    }
    return car;
}

}  // namespace

DriveResult DriveSimulator::Drive(const BoardModel& board, int car,
                                  const std::vector<Obstacle>& obstacles) const {
    const auto& s = settings_;
    const auto& level = board.Level();
    const auto& v = level.vehicles[car];
    DriveResult result;
    // Without a route the result keeps its defaults: Stuck, after 0 frames.
    if (v.waypoints.empty()) return result;

    Footprint box = board.CarBox(car);
    const double y = v.position.y;
    auto point = [&](int i) {
        return glm::dvec2{v.waypoints[i].x + level.position.x, v.waypoints[i].z + level.position.z};
    };
    const int last = static_cast<int>(v.waypoints.size()) - 1;
    int current = 0;
    std::vector<std::pair<int, int>> aligns;  // (frame it resumes in, point reached)
    bool lookHit = false;
    std::set<std::pair<int, int>> touching;  // (kind, index)
    std::set<int> touchedCars;

    for (int frame = 0; frame < s.maxFrames; ++frame) {
        if (frame > 0) {
            // Physics: contacts that begin between the box of the last frame and the still objects.
            for (const auto& o : obstacles) {
                const double gap = box.Gap(o.box);
                const auto key = std::make_pair(static_cast<int>(o.kind), o.index);
                if (gap > s.touchGap) {
                    // Forgetting the pair once the boxes part lets a later touch count as a new
                    // contact.
                    touching.erase(key);
                    if (o.kind == ObstacleKind::Vehicle && !touchedCars.count(o.index) &&
                        gap < result.closestGap) {
                        result.closestGap = gap;
                        result.closestCar = o.index;
                    }
                    continue;
                }
                // A contact is handled only in the frame it begins; while the boxes stay together
                // the key is already in the set.
                if (!touching.insert(key).second) continue;
                if (o.kind == ObstacleKind::Signal) {
                    result.signalContacts.push_back({frame, o.index});
                } else if (lookHit) {
                    // The look ahead need not have seen this same car: any car nearest in view
                    // turns a new car contact into a crash. Without one, the car slips through and
                    // drives on.
                    result.outcome = DriveResult::Outcome::Crashed;
                    result.crashedInto = o.index;
                    result.crashFrom = box.center;
                    result.frames = frame;
                    return result;
                } else {
                    result.slippedThrough.push_back(o.index);
                    touchedCars.insert(o.index);
                }
            }
        }
        // Update: drive towards the current route point.
        const glm::dvec2 target = point(current);
        const double dy = v.waypoints[current].y + level.position.y - y;
        const glm::dvec2 d = target - box.center;
        const double distSq = glm::dot(d, d) + dy * dy;
        if (distSq > s.stoppingDistanceSq) {
            // At the default settings a step is 50 / 60, about 0.83. A shorter remaining distance
            // lands exactly on the target, so the car never overshoots it.
            const double len = glm::length(d), step = s.maxSpeed * s.frameTime;
            box.center = len <= step ? target : box.center + d / len * step;
            const glm::dvec2 look = target - box.center;
            // On the target itself there is no direction to turn to, so the heading stays.
            if (glm::length(look) > 1e-9)
                box.yaw = TurnTowards(box.yaw, HeadingOf(look), std::min(1.0, s.rotationSpeed * s.frameTime));
        } else if (current != last) {
            // The alignment falls due in the next frame, after that frame's movement, and
            // overrides it by putting the box back on the reached point. Queuing it only before
            // the last point guarantees that the point after it exists.
            aligns.push_back({frame + 1, current});
            ++current;
        } else {
            result.outcome = DriveResult::Outcome::Exited;
            result.frames = frame;
            return result;
        }
        lookHit = LookAheadSeesCar(box, obstacles, s.lookAhead);
        // Sequences: the short alignment onto the point just reached.
        for (auto it = aligns.begin(); it != aligns.end();) {
            if (it->first != frame) {
                ++it;
                continue;
            }
            box.center = point(it->second);
            box.yaw = HeadingOf(point(it->second + 1) - point(it->second));
            it = aligns.erase(it);
        }
        result.path.push_back(box);
    }
    // The outcome is still Stuck, its default.
    result.frames = s.maxFrames;
    return result;
}

}  // namespace lotbreak
