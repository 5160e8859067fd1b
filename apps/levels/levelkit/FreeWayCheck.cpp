/*
 * Decides whether a car's way out is free by casting endless rays along the first legs of its
 * route. Legs builds the rays, FirstAlong finds the nearest object on one, and Hits joins the two
 * for a whole car. IsFree and Blockers only read those hits, so they agree by construction.
 */
#include "FreeWayCheck.h"

#include <algorithm>

namespace lotbreak {

std::vector<RayLeg> FreeWayCheck::Legs(const BoardModel& board, int car) {
    const auto& level = board.Level();
    const auto& v = level.vehicles[car];
    const glm::dvec2 offset{level.position.x, level.position.z};
    // The route may hold fewer points than its type examines, so the shorter count wins.
    const int count = std::min<int>(ExaminedPointCount(v.directionType), v.waypoints.size());
    std::vector<RayLeg> legs;
    glm::dvec2 from = board.CarBox(car).center;
    for (int i = 0; i < count; ++i) {
        const glm::dvec2 to = glm::dvec2{v.waypoints[i].x, v.waypoints[i].z} + offset;
        const glm::dvec2 d = to - from;
        const double len = glm::length(d);
        // Coinciding points have no direction; the zero vector avoids dividing by zero and makes
        // FirstAlong report nothing.
        legs.push_back({from, len > 1e-9 ? d / len : glm::dvec2{0.0}, i == 0});
        from = to;
    }
    return legs;
}

std::optional<LegHit> FreeWayCheck::FirstAlong(const RayLeg& leg, const std::vector<Obstacle>& objects) {
    if (leg.dir == glm::dvec2{0.0}) return std::nullopt;
    std::optional<LegHit> best;
    for (const auto& o : objects) {
        auto t = o.box.RayEntry(leg.origin, leg.dir);
        // Equal distances keep the object listed first. The leg number is a placeholder that Hits
        // fills in.
        if (t && (!best || *t < best->distance)) best = LegHit{0, o, *t};
    }
    return best;
}

std::vector<LegHit> FreeWayCheck::Hits(const BoardModel& board, int car) {
    const auto legs = Legs(board, car);
    const auto others = board.Obstacles(car);
    // A later leg that crosses the car's own parked place is blocked by the car itself, so
    // Blockers can name the car it was asked about.
    auto withSelf = others;
    withSelf.push_back({ObstacleKind::Vehicle, car, board.CarBox(car)});
    std::vector<LegHit> hits;
    for (int i = 0; i < static_cast<int>(legs.size()); ++i) {
        auto hit = FirstAlong(legs[i], legs[i].fromCar ? others : withSelf);
        if (hit) {
            hit->leg = i;
            hits.push_back(*hit);
        }
    }
    return hits;
}

bool FreeWayCheck::IsFree(const BoardModel& board, int car) {
    // A leg whose nearest object is a signal counts as free, even with a car behind the signal.
    for (const auto& h : Hits(board, car))
        if (h.first->kind == ObstacleKind::Vehicle) return false;
    return true;
}

std::vector<int> FreeWayCheck::Blockers(const BoardModel& board, int car) {
    std::vector<int> out;
    for (const auto& h : Hits(board, car))
        if (h.first->kind == ObstacleKind::Vehicle &&
            std::find(out.begin(), out.end(), h.first->index) == out.end())
            out.push_back(h.first->index);
    return out;
}

}  // namespace lotbreak
