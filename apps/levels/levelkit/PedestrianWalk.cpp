/*
 * Plays a walker's back-and-forth walk ahead of time, one stored position per frame, and tells
 * whether a signal is green at a given second. Both constructors gather the two ends and hand over
 * to one shared loop that fills the positions; lookups afterwards only read them.
 */
#include "PedestrianWalk.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace lotbreak {

PedestrianWalk::PedestrianWalk(const PedestrianTemplate& walker, glm::dvec3 offset, int frames,
                               double frameTime, double speed, double stay) {
    const glm::dvec3 ends[2] = {walker.waypoint1 + offset, walker.waypoint2 + offset};
    Walk(walker.position + offset, 0, 0.0, ends, frames, frameTime, speed, stay);
}

PedestrianWalk::PedestrianWalk(glm::dvec3 position, int target, double waited, glm::dvec3 waypoint1,
                               glm::dvec3 waypoint2, int frames, double frameTime, double speed,
                               double stay) {
    const glm::dvec3 ends[2] = {waypoint1, waypoint2};
    Walk(position, target, waited, ends, frames, frameTime, speed, stay);
}

void PedestrianWalk::Walk(glm::dvec3 pos, int target, double waited, const glm::dvec3 ends[2], int frames,
                          double frameTime, double speed, double stay) {
    positions_.reserve(frames);
    for (int f = 0; f < frames; ++f) {
        const glm::dvec3 d = ends[target] - pos;
        const double len = glm::length(d), step = speed * frameTime;
        // Landing on the end when it is within one step prevents overshooting, and also avoids
        // dividing by a zero length.
        pos = len <= step ? ends[target] : pos + d / len * step;
        if (glm::length(ends[target] - pos) < 0.2) {
            // The wait counts from the arriving frame. With 0.5 s frames and a stay of 2, the
            // fourth frame at the end flips the target and the next one moves off.
            waited += frameTime;
            if (waited >= stay) {
                target = 1 - target;
                waited = 0.0;
            }
        }
        // Stored after the move, so frame 0 is already one step from the start.
        positions_.push_back({pos.x, pos.z});
    }
}

glm::dvec2 PedestrianWalk::At(int frame) const {
    if (positions_.empty()) return glm::dvec2{0.0};
    if (frame < 0) frame = 0;
    if (frame >= static_cast<int>(positions_.size())) frame = static_cast<int>(positions_.size()) - 1;
    return positions_[frame];
}

bool SignalOpenAt(const SignalTemplate& signal, double seconds) {
    const double period = signal.timeOpen + signal.timeClosed;
    // With 3 s open and 2 s closed, 7.5 s leaves 2.5 and is green, while 9 s leaves 4 and is red.
    return std::fmod(seconds, period) < signal.timeOpen;
}

}  // namespace lotbreak
