/*
 * Every edit here is a trial on a copy of the level. The edit methods check their arguments first,
 * then pass Apply a lambda that changes the copy and returns a reason to refuse it, or an empty
 * string to keep it. A kept edit puts the old level on the undo stack, and Undo and Redo then move
 * whole levels between the two stacks. Placing, moving or turning a car ends in CarFault, which
 * tests the changed copy, so a refused spot never reaches the held level. The hit tests search
 * from the last item to the first, so the later of two overlapping items is found.
 */
#include "LevelEditor.h"

#include <algorithm>
#include <cmath>

#include "Footprint.h"
#include "LotGeometry.h"

namespace lotbreak {

namespace {

constexpr double kBoardHalfX = 5.0, kBoardHalfZ = 8.0;  // where parked cars must stand
constexpr double kMinGap = 0.05;                        // parked boxes closer than this overlap
constexpr double kWalkSnap = 0.1;
constexpr double kMinWalk = 1.0;
constexpr double kFrameHalfX = 7.0, kFrameHalfZ = 9.1;  // what the level scene frames

glm::dvec2 Flat(const glm::dvec3& p) {
    return {p.x, p.z};
}

// Rounds to the nearest multiple of `step`, halves away from zero: with step 90, 44 gives 0 and
// 135 (1.5 steps) gives 180.
double Snap(double v, double step) {
    return std::round(v / step) * step;
}

// Waypoints are derived from position, yaw and route type, so this must run after a change to any
// of them; otherwise the car keeps the route of its old pose.
void Reroute(VehicleTemplate& v) {
    v.waypoints = LotGeometry::Route(Flat(v.position), v.yaw, v.directionType);
}

template <typename T>
std::vector<std::string> NamesOf(const std::vector<T>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.name);
    return out;
}

}  // namespace

LevelEditor::LevelEditor() {
    level_.name = "Level_Edit";
}

LevelEditor::LevelEditor(LevelTemplate level) : level_(std::move(level)) {}

// Returns false so that callers can write `return Fail(...)`. An empty reason marks an edit that
// would change nothing: it is refused without a message and adds no undo step.
bool LevelEditor::Fail(std::string why) {
    message_ = std::move(why);
    return false;
}

template <typename Edit>
bool LevelEditor::Apply(Edit edit) {
    LevelTemplate next = level_;
    std::string why = edit(next);
    if (!why.empty()) return Fail(why);
    // From here until the new level is moved in, `level_` is moved-from and must not be read.
    undo_.push_back(std::move(level_));
    if (undo_.size() > kHistory) undo_.erase(undo_.begin());
    // The redo levels followed from the state just replaced, so they no longer fit after a new
    // edit.
    redo_.clear();
    level_ = std::move(next);
    message_.clear();
    ++revision_;
    return true;
}

// Expects the car to be already in its new pose inside `level`. The tests run in order (board
// edge, other cars, signals) and the first fault found is the one reported.
std::string LevelEditor::CarFault(const LevelTemplate& level, int car) const {
    const BoardModel board(level, sizes_);
    const Footprint box = board.CarBox(car);
    for (double sx : {-1.0, 1.0})
        for (double sz : {-1.0, 1.0}) {
            const glm::dvec2 c =
                box.center + box.Right() * (sx * box.half.x) + box.Forward() * (sz * box.half.y);
            // The small tolerance keeps rounding from refusing a car whose corner lies exactly on
            // the board's edge.
            if (std::abs(c.x) > kBoardHalfX + 1e-6 || std::abs(c.y) > kBoardHalfZ + 1e-6)
                return "a car must stand on the lot";
        }
    for (int j = 0; j < static_cast<int>(level.vehicles.size()); ++j)
        if (j != car && box.Gap(board.CarBox(j)) < kMinGap)
            return "that spot is taken by " + level.vehicles[j].name;
    for (int s = 0; s < static_cast<int>(level.trafficSignals.size()); ++s)
        if (box.Gap(board.SignalBox(s)) < kMinGap)
            return "that spot is taken by " + level.trafficSignals[s].name;
    return "";
}

std::string LevelEditor::NextName(const std::vector<std::string>& taken, const char* prefix) {
    // One past the highest number in use, so names keep their creation order.
    int highest = 0;
    const std::string p = prefix;
    for (const auto& name : taken)
        if (name.rfind(p, 0) == 0) {
            const std::string digits = name.substr(p.size());
            // The length limit keeps std::stoi within int range. With "Car_1", "Car_3" and
            // "Car_2b" taken, the last is passed over and the result is "Car_4"; the gap at 2
            // stays open.
            if (!digits.empty() && digits.size() < 6 &&
                std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                highest = std::max(highest, std::stoi(digits));
        }
    return p + std::to_string(highest + 1);
}

bool LevelEditor::PlaceCar(glm::dvec2 at, double yawDegrees, RouteType type) {
    return Apply([&](LevelTemplate& next) -> std::string {
        VehicleTemplate v;
        v.name = NextName(NamesOf(next.vehicles), "Car_");
        // The inner fmod can be negative, so a full turn is added and wrapped again: -90 becomes
        // 270, and 360 becomes 0.
        v.yaw = std::fmod(std::fmod(Snap(yawDegrees, 90.0), 360.0) + 360.0, 360.0);
        // Stored positions are relative to the level's own position, so that is taken off the
        // given point before snapping.
        const glm::dvec2 c = LotGeometry::SnapCar(at - Flat(next.position), v.yaw);
        v.position = {c.x, 0.0, c.y};
        v.directionType = type;
        Reroute(v);
        next.vehicles.push_back(v);
        return CarFault(next, static_cast<int>(next.vehicles.size()) - 1);
    });
}

glm::dvec2 LevelEditor::MovedCenter(int car, glm::dvec2 delta) const {
    if (car < 0 || car >= static_cast<int>(level_.vehicles.size())) return {0.0, 0.0};
    // Rounds the shift, not the resulting position, so a car keeps whatever offset from the grid
    // it had. A drag of less than half a cell on an axis leaves that axis unchanged.
    const glm::dvec2 cells{std::round(delta.x / LotGeometry::kCell),
                           std::round(delta.y / LotGeometry::kCell)};
    return Flat(level_.vehicles[car].position) + cells * LotGeometry::kCell;
}

bool LevelEditor::MoveCar(int car, glm::dvec2 delta) {
    if (car < 0 || car >= static_cast<int>(level_.vehicles.size())) return Fail("no such car");
    const glm::dvec2 to = MovedCenter(car, delta);
    // Exact comparison works because a shift of zero cells adds nothing to the position; a tiny
    // drag thus leaves no undo step.
    if (to == Flat(level_.vehicles[car].position)) return Fail("");
    return Apply([&](LevelTemplate& next) {
        auto& v = next.vehicles[car];
        v.position = {to.x, v.position.y, to.y};
        Reroute(v);
        return CarFault(next, car);
    });
}

bool LevelEditor::TurnCar(int car) {
    if (car < 0 || car >= static_cast<int>(level_.vehicles.size())) return Fail("no such car");
    // The turned car keeps one of its cells where it can: half a cell along each axis, tried in an
    // order that a second turn undoes, so turning round and round rocks between two spots.
    const double h = LotGeometry::kCell / 2;
    const bool toAcross = std::lround(level_.vehicles[car].yaw / 90.0) % 2 == 0;
    const glm::dvec2 shifts[] = {{h, -h}, {-h, h}, {h, h}, {-h, -h}};
    std::string why;
    for (glm::dvec2 shift : shifts) {
        // A car at yaw 0 first tries (h, -h). The next turn starts from yaw 90 and first tries
        // (-h, h), which cancels it when both spots are free.
        if (!toAcross) shift = -shift;
        // Each try starts again from the unchanged level, since a refused Apply drops its copy;
        // shifts do not add up, and only the try that succeeds becomes an undo step.
        const bool ok = Apply([&](LevelTemplate& next) {
            auto& v = next.vehicles[car];
            v.yaw = std::fmod(Snap(v.yaw, 90.0) + 90.0, 360.0);
            const glm::dvec2 c = LotGeometry::SnapCar(Flat(v.position) + shift, v.yaw);
            v.position = {c.x, v.position.y, c.y};
            Reroute(v);
            return CarFault(next, car);
        });
        if (ok) return true;
        // Later tries overwrite the message, so the reason for the first, preferred spot is kept
        // and reported if all four fail.
        if (why.empty()) why = message_;
    }
    return Fail(why);
}

bool LevelEditor::SetCarKind(int car, RouteType type) {
    if (car < 0 || car >= static_cast<int>(level_.vehicles.size())) return Fail("no such car");
    if (level_.vehicles[car].directionType == type) return Fail("");
    return Apply([&](LevelTemplate& next) {
        auto& v = next.vehicles[car];
        v.directionType = type;
        Reroute(v);
        return std::string();
    });
}

bool LevelEditor::DeleteCar(int car) {
    if (car < 0 || car >= static_cast<int>(level_.vehicles.size())) return Fail("no such car");
    return Apply([&](LevelTemplate& next) {
        // Cars after this one move down by one index, so an index held from before the edit may
        // now mean another car. Names are not renumbered.
        next.vehicles.erase(next.vehicles.begin() + car);
        return std::string();
    });
}

bool LevelEditor::PlaceSignal(glm::dvec2 at) {
    return Apply([&](LevelTemplate& next) -> std::string {
        SignalTemplate s = LotGeometry::SnapSignal(at - Flat(next.position));
        for (const auto& other : next.trafficSignals)
            if (Flat(other.position) == Flat(s.position)) return other.name + " stands there already";
        s.name = NextName(NamesOf(next.trafficSignals), "Signal_");
        next.trafficSignals.push_back(s);
        return "";
    });
}

bool LevelEditor::SetSignalTiming(int signal, double timeOpen, double timeClosed) {
    if (signal < 0 || signal >= static_cast<int>(level_.trafficSignals.size())) return Fail("no such signal");
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The message repeats the limits as text and must change along with the constants.
    if (!(timeOpen >= kMinTime && timeOpen <= kMaxTime && timeClosed >= kMinTime && timeClosed <= kMaxTime))
        return Fail("a signal's times run from 0.5 to 10 seconds");
    return Apply([&](LevelTemplate& next) {
        next.trafficSignals[signal].timeOpen = timeOpen;
        next.trafficSignals[signal].timeClosed = timeClosed;
        return std::string();
    });
}

bool LevelEditor::DeleteSignal(int signal) {
    if (signal < 0 || signal >= static_cast<int>(level_.trafficSignals.size())) return Fail("no such signal");
    return Apply([&](LevelTemplate& next) {
        next.trafficSignals.erase(next.trafficSignals.begin() + signal);
        return std::string();
    });
}

bool LevelEditor::PlaceWalker(glm::dvec2 from, glm::dvec2 to) {
    return Apply([&](LevelTemplate& next) -> std::string {
        const glm::dvec2 offset = Flat(next.position);
        const glm::dvec2 a{Snap(from.x - offset.x, kWalkSnap), Snap(from.y - offset.y, kWalkSnap)};
        const glm::dvec2 b{Snap(to.x - offset.x, kWalkSnap), Snap(to.y - offset.y, kWalkSnap)};
        // Measured after snapping, on the ends that will be stored: 0.04 to 0.96 along x becomes 0
        // to 1 and is accepted.
        if (glm::length(b - a) < kMinWalk) return "a walk must be at least 1 long";
        // Checking the two ends is enough: the frame is a rectangle, so a straight walk between
        // two points inside it stays inside.
        for (const auto& p : {a, b})
            if (std::abs(p.x) > kFrameHalfX || std::abs(p.y) > kFrameHalfZ) return "a walk must stay in view";
        PedestrianTemplate w;
        w.name = NextName(NamesOf(next.pedestrians), "Walker_");
        w.waypoint1 = {a.x, 0.0, a.y};
        w.waypoint2 = {b.x, 0.0, b.y};
        w.position = w.waypoint1;
        next.pedestrians.push_back(w);
        return "";
    });
}

bool LevelEditor::DeleteWalker(int walker) {
    if (walker < 0 || walker >= static_cast<int>(level_.pedestrians.size())) return Fail("no such walker");
    return Apply([&](LevelTemplate& next) {
        next.pedestrians.erase(next.pedestrians.begin() + walker);
        return std::string();
    });
}

bool LevelEditor::SetName(const std::string& name) {
    if (name.empty() || name.size() > kMaxName) return Fail("a level's name has 1 to 40 characters");
    // Read as unsigned, since bytes above 0x7f would be negative in a signed char and be refused
    // as control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return Fail("a level's name has no control characters");
    if (name == level_.name) return Fail("");
    return Apply([&](LevelTemplate& next) {
        next.name = name;
        return std::string();
    });
}

bool LevelEditor::Undo() {
    if (undo_.empty()) return Fail("nothing to undo");
    redo_.push_back(std::move(level_));
    level_ = std::move(undo_.back());
    undo_.pop_back();
    message_.clear();
    ++revision_;
    return true;
}

// The undo stack needs no trimming here: a redo only moves one level across, so both stacks
// together stay within kHistory.
bool LevelEditor::Redo() {
    if (redo_.empty()) return Fail("nothing to redo");
    undo_.push_back(std::move(level_));
    level_ = std::move(redo_.back());
    redo_.pop_back();
    message_.clear();
    ++revision_;
    return true;
}

int LevelEditor::CarAt(glm::dvec2 p) const {
    const BoardModel board(level_, sizes_);
    for (int i = static_cast<int>(level_.vehicles.size()) - 1; i >= 0; --i)
        if (board.CarBox(i).Contains(p)) return i;
    return -1;
}

int LevelEditor::SignalAt(glm::dvec2 p) const {
    const BoardModel board(level_, sizes_);
    for (int i = static_cast<int>(level_.trafficSignals.size()) - 1; i >= 0; --i) {
        Footprint box = board.SignalBox(i);
        // The maximum is taken per axis, so half sizes of 0.1 by 0.7 become 0.4 by 0.7 and a
        // larger box is not shrunk.
        box.half = glm::max(box.half, glm::dvec2{0.4, 0.7});  // a thin signal is still easy to hit
        if (box.Contains(p)) return i;
    }
    return -1;
}

int LevelEditor::WalkerAt(glm::dvec2 p) const {
    const glm::dvec2 offset = Flat(level_.position);
    for (int i = static_cast<int>(level_.pedestrians.size()) - 1; i >= 0; --i) {
        const auto& w = level_.pedestrians[i];
        const glm::dvec2 a = Flat(w.waypoint1) + offset, b = Flat(w.waypoint2) + offset;
        const glm::dvec2 d = b - a;
        const double len2 = glm::dot(d, d);
        // Finds the nearest point of the walk, as a fraction from a to b. For a walk from (0, 0)
        // to (4, 0), the point (5, 0) gives 20 / 16 = 1.25, clamped to 1, so it is 1 away and
        // misses. A walk of no length counts as the point a, which avoids dividing by zero.
        const double t = len2 > 1e-12 ? std::clamp(glm::dot(p - a, d) / len2, 0.0, 1.0) : 0.0;
        if (glm::length(p - (a + d * t)) < 0.5) return i;
    }
    return -1;
}

}  // namespace lotbreak
