/*
 * Plays one level through the real engine, records each frame's cost and collision scene, then
 * times plain Bullet on the same scenes and reports the two side by side. PlayOnce steps the
 * engine and returns a Frame per step, with the rays cast during it and a Snapshot taken after it.
 * The benchmark loop hands those frames in order to a new RawReplay, which keeps its objects from
 * one frame to the next. Prepare must precede Run for each frame, because Run expects every pose
 * to have its object already.
 */
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/ProcessState.h"
#include "engine/RigidBody.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/board/GameManager.h"
#include "game/board/Vehicle.h"
#include "game/levelflow/GameUIController.h"
#include "game/playerdata/UserData.h"
#include "levelkit/LevelPlayer.h"

// Level 95 (33 cars, a signal) played through by the level bot on a file store, every frame timed;
// then the same frames replayed on a bare btDiscreteDynamicsWorld: the same collision objects (frozen
// bodies kinematic and resting while unmoved, free bodies, static colliders) at the poses the game left
// them in, one step each, and the same rays. Reports the ratio of the two, idle and in play, and the
// worst game frame. The ratio is of processor time; the worst frame is wall-clock time (the median
// over the plays of each play's worst frame, and the worst of all) and processor time (median).
namespace {

// Counted from one: PlayOnce stores kLevel - 1, here 94, as the level index.
constexpr int kLevel = 95;
constexpr int kIdleFrames = 120;
constexpr int kAfterWinFrames = 60 * 8;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
// This thread's processor time: the machine is shared, and time spent waiting for the processor
// belongs to neither side of the ratio.
double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One collision object as the game had it after a frame.
struct Pose {
    // The game object's address, used only as an identity: the replay compares it and never
    // follows it.
    const void* key;
    btVector3 half;
    btTransform pose;
    enum Kind { Static, Frozen, Free } kind;
};
struct Ray {
    btVector3 from, to;
};
struct Frame {
    std::vector<Pose> poses;
    std::vector<Ray> rays;
    double seconds = 0;  // the game frame's cost, wall clock (a stall waiting on the disk counts)
    double cpu = 0;      // and processor time
    bool idle = false;
};

btVector3 Bt(const engine::Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

std::vector<Pose> Snapshot() {
    std::vector<Pose> poses;
    for (engine::GameObject* g : engine::World::Objects()) {
        if (g->isDestroyed() || !g->activeInHierarchy()) continue;
        auto* box = g->GetComponent<engine::BoxCollider>();
        if (!box || !box->enabled()) continue;
        engine::Transform* t = g->transform();
        engine::Vec3 scale = t->lossyScale();
        engine::Quat r = t->rotation();
        // The local centre is scaled, then rotated, then moved, as in BoxCollider::WorldBounds. A
        // centre of (1, 0, 0) at scale 2, turned 90 degrees about y, lands at (0, 0, -2) from the
        // object.
        engine::Vec3 centre = t->position() + r * (box->center * scale);
        auto* body = g->GetComponent<engine::RigidBody>();
        // Every FreezeAll bit must be set to count as Frozen; a body with only some axes locked is
        // Free.
        Pose::Kind kind = !body                                                          ? Pose::Static
                          : (body->constraints & engine::FreezeAll) == engine::FreezeAll ? Pose::Frozen
                                                                                         : Pose::Free;
        // A mirrored object has a negative scale, hence the absolute value: size 2 at scale -3
        // gives a half extent of 3. The floor keeps a flat box from having zero thickness.
        btVector3 half = Bt(glm::max(glm::abs(box->size * scale) * 0.5f, engine::Vec3(1e-4f)));
        poses.push_back({g, half, btTransform(btQuaternion(r.x, r.y, r.z, r.w), Bt(centre)), kind});
    }
    return poses;
}

// The bare world the frames are replayed on.
class RawReplay {
  public:
    // With forced updates off, a step refreshes the bounds of active objects only, so sleeping
    // frozen bodies cost nothing there.
    RawReplay() { world_.setGravity(btVector3(0, -9.81f, 0)), world_.setForceUpdateAllAabbs(false); }
    // objects_ is destroyed before world_, so everything must leave the world here or the world
    // would be left pointing at freed objects.
    ~RawReplay() {
        for (auto& [key, o] : objects_) Remove(o);
    }
    // Untimed: objects that came or went since the previous frame.
    void Prepare(const Frame& f) {
        std::map<const void*, bool> seen;
        for (const Pose& p : f.poses) {
            seen[p.key] = true;
            auto it = objects_.find(p.key);
            // Mass, flags and filters are fixed in Add, so an object whose kind changed, say from
            // Free to Frozen, is rebuilt rather than altered.
            if (it != objects_.end() && it->second.kind != p.kind) {
                Remove(it->second);
                objects_.erase(it);
                it = objects_.end();
            }
            if (it == objects_.end()) Add(p);
        }
        for (auto it = objects_.begin(); it != objects_.end();)
            if (!seen.count(it->first)) {
                Remove(it->second);
                it = objects_.erase(it);
            } else {
                ++it;
            }
    }
    // Timed: the poses, one step and the rays.
    int Run(const Frame& f, float dt) {
        for (const Pose& p : f.poses) {
            // Relies on Prepare: for an unknown key the map would insert an Object with a null co.
            Object& o = objects_[p.key];
            bool moved = !(o.co->getWorldTransform() == p.pose);
            if (moved) {
                o.co->setWorldTransform(p.pose);
                // Bullet derives a kinematic body's velocity from the gap between this transform
                // and the world transform. Setting both makes the move a placement without speed.
                // Static entries are not rigid bodies, so the cast must skip them.
                if (o.kind != Pose::Static)
                    static_cast<btRigidBody*>(o.co.get())->setInterpolationWorldTransform(p.pose);
            }
            // A frozen body is awake only in frames where it moved, so that its bounds are
            // refreshed, and sleeps otherwise. The forced call is needed because
            // setActivationState does not leave DISABLE_DEACTIVATION.
            if (o.kind == Pose::Frozen) {
                if (moved)
                    o.co->forceActivationState(DISABLE_DEACTIVATION);
                else if (o.co->getActivationState() != ISLAND_SLEEPING)
                    o.co->forceActivationState(ISLAND_SLEEPING);
            }
        }
        // Zero substeps makes Bullet take a single step of exactly dt instead of saving up time
        // for fixed slices.
        world_.stepSimulation(dt, 0);
        int hits = 0;
        for (const Ray& r : f.rays) {
            btCollisionWorld::ClosestRayResultCallback cb(r.from, r.to);
            world_.rayTest(r.from, r.to, cb);
            hits += cb.hasHit();
        }
        return hits;
    }

  private:
    // Members are destroyed in reverse order, so co goes before the shape it points to.
    struct Object {
        Pose::Kind kind = Pose::Static;
        std::unique_ptr<btBoxShape> shape;
        std::unique_ptr<btCollisionObject> co;
    };
    // No object may be stored under this key yet: the assignment at the end would free it while
    // the world still held it. Prepare removes the old one first.
    void Add(const Pose& p) {
        Object o;
        o.kind = p.kind;
        o.shape = std::make_unique<btBoxShape>(p.half);
        if (p.kind == Pose::Static) {
            o.co = std::make_unique<btCollisionObject>();
            o.co->setCollisionShape(o.shape.get());
            o.co->setWorldTransform(p.pose);
            o.co->setCollisionFlags(o.co->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            // The mask leaves out the static group, so static colliders are never paired with each
            // other.
            world_.addCollisionObject(o.co.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        } else {
            float mass = p.kind == Pose::Frozen ? 0 : 1;
            btVector3 inertia(0, 0, 0);
            if (mass > 0) o.shape->calculateLocalInertia(mass, inertia);
            // There is no motion state, so the start pose is given directly and nothing overwrites
            // the poses Run sets later.
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, o.shape.get(), inertia);
            info.m_startWorldTransform = p.pose;
            auto body = std::make_unique<btRigidBody>(info);
            // Zero mass made the body static; this turns it kinematic. It has to happen before
            // addRigidBody, which treats bodies differently according to these flags.
            if (p.kind == Pose::Frozen)
                body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                        btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            // The filters are spelled out because the default would put kinematic bodies in the
            // static group, where they would not pair with static colliders.
            world_.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            o.co = std::move(body);
        }
        objects_[p.key] = std::move(o);
    }
    // Only detaches the object from the world; the caller then erases the entry, which frees it.
    void Remove(Object& o) {
        if (o.kind == Pose::Static)
            world_.removeCollisionObject(o.co.get());
        else
            world_.removeRigidBody(static_cast<btRigidBody*>(o.co.get()));
    }

    // The world takes pointers to the four members above it, so they must be declared first and
    // outlive it.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::map<const void*, Object> objects_;
};

// Presses the active button bound to `method`, if there is one.
bool Press(const std::string& method) {
    // The first match decides: if its press calls nothing, no other button is tried.
    for (engine::GameObject* g : engine::World::Objects())
        if (!g->isDestroyed() && g->activeInHierarchy())
            if (auto* b = g->GetComponent<engine::Button>(); b && b->BindsMethod(method)) return b->Press();
    return false;
}

// Plays the level once; every frame from the board taking taps to the menu's load is recorded.
std::vector<Frame> PlayOnce(const std::string& storePath, std::string& error) {
    engine::ResetProcessState();
    engine::SettingsStore::Open(storePath);
    // The same file serves every play, so it is emptied to start each one alike.
    engine::SettingsStore::Current().DeleteAll();
    engine::Content::SetRoot(LOTBREAK_DEFAULT_CONTENT);
    lotbreak::UserData::currentLevelIndex = kLevel - 1;
    engine::SceneManager::LoadScene("Game");
    for (int f = 0; f < 10 && engine::SceneManager::HasPending(); ++f) engine::Engine::Step();
    engine::Engine::Step();
    // A boss level opens with its ad offer; without the services started, the reward is taken here.
    if (!lotbreak::Vehicle::canTakeInput)
        if (auto* ui = lotbreak::GameUIController::Instance.get()) ui->BossLevelPlayReward();
    for (int f = 0; f < 600 && !lotbreak::Vehicle::canTakeInput; ++f) {
        engine::Engine::Step();
        Press("OnClickCloseScreen");
    }
    std::vector<Frame> frames;
    if (!lotbreak::Vehicle::canTakeInput) {
        error = "the board never took taps";
        return frames;
    }
    // Where the observer puts rays. It is null outside a recorded step, so rays cast between steps
    // are dropped.
    std::vector<Ray>* rays = nullptr;
    engine::Physics::SetRayObserver([&rays](const engine::Vec3& o, const engine::Vec3& d, float reach) {
        if (!rays) return;
        float len = glm::length(d);
        // Written this way round so that a NaN length is rejected along with zero.
        if (!(len > 0)) return;
        // The reach is capped so that an unlimited ray still gets a finite end point. Direction
        // (0, 0, 2) with reach 50 ends 50 units along z, since the direction is normalised first.
        float r = std::min(reach, 1000.0f);
        rays->push_back({Bt(o), Bt(o + d / len * r)});
    });
    auto step = [&](bool idle) {
        Frame f;
        f.idle = idle;
        rays = &f.rays;
        double t0 = Now(), c0 = CpuNow();
        engine::Engine::Step();
        f.cpu = CpuNow() - c0;
        f.seconds = Now() - t0;
        // The pointer refers to this local frame, so it is cleared before the frame is moved into
        // the list. The snapshot comes after both clock readings and is not counted.
        rays = nullptr;
        f.poses = Snapshot();
        frames.push_back(std::move(f));
    };
    for (int i = 0; i < kIdleFrames; ++i) step(true);
    lotbreak::LevelPlay play = lotbreak::LevelPlayer(60 * 300, [&] { step(false); }).Play();
    if (play.result != "won") {
        error = "level " + std::to_string(kLevel) + " was not won: " + play.result;
        return frames;
    }
    // The press follows the step, so once it queues a load the loop ends without recording another
    // frame.
    for (int i = 0; i < kAfterWinFrames && !engine::SceneManager::HasPending(); ++i) {
        step(false);
        Press("OnClickContinueButton");
    }
    engine::Physics::SetRayObserver(nullptr);
    return frames;
}

}  // namespace

static void BM_Level95PlayedThroughVsRawBullet(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("lotbreak-bench-play-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string storePath = (dir / "prefs.sqlite").string();
    double gamePlay = 0, rawPlay = 0, gameIdle = 0, rawIdle = 0, maxFrame = 0;
    int64_t playFrames = 0, idleFrames = 0, rays = 0;
    std::vector<double> worstPerPlay, worstCpuPerPlay;
    for (auto _ : state) {
        std::string error;
        std::vector<Frame> frames = PlayOnce(storePath, error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        // A new world for each play, so addresses from an earlier play cannot match objects of
        // this one.
        RawReplay raw;
        double worst = 0, worstCpu = 0;
        for (const Frame& f : frames) {
            raw.Prepare(f);
            // Timing starts after Prepare, leaving the creation and removal of objects out of
            // Bullet's cost.
            double c0 = CpuNow();
            benchmark::DoNotOptimize(raw.Run(f, static_cast<float>(engine::Time::kFixedStep)));
            double rawSeconds = CpuNow() - c0;
            (f.idle ? gameIdle : gamePlay) += f.cpu;
            (f.idle ? rawIdle : rawPlay) += rawSeconds;
            (f.idle ? idleFrames : playFrames) += 1;
            rays += static_cast<int64_t>(f.rays.size());
            worst = std::max(worst, f.seconds);
            worstCpu = std::max(worstCpu, f.cpu);
        }
        worstPerPlay.push_back(worst);
        worstCpuPerPlay.push_back(worstCpu);
        maxFrame = std::max(maxFrame, worst);
    }
    // The store is switched to memory before the folder holding its file is deleted.
    engine::ResetProcessState();
    engine::SettingsStore::Open(":memory:");
    std::filesystem::remove_all(dir);
    // Without a finished play the medians would index empty vectors and the averages divide by
    // zero.
    if (worstPerPlay.empty() || playFrames == 0) return;
    std::sort(worstPerPlay.begin(), worstPerPlay.end());
    std::sort(worstCpuPerPlay.begin(), worstCpuPerPlay.end());
    state.counters["play_frame_us"] = gamePlay / static_cast<double>(playFrames) * 1e6;
    state.counters["raw_play_us"] = rawPlay / static_cast<double>(playFrames) * 1e6;
    // A ratio of totals, not a mean of per-frame ratios: 6 s of game against 2 s of Bullet gives
    // 3.
    state.counters["ratio_play"] = rawPlay > 0 ? gamePlay / rawPlay : 0;
    state.counters["ratio_idle"] = rawIdle > 0 ? gameIdle / rawIdle : 0;
    state.counters["rays_per_frame"] =
        static_cast<double>(rays) / static_cast<double>(playFrames + idleFrames);
    // With 20 plays this is index 10, the eleventh smallest and so the upper of the two middle
    // values.
    state.counters["worst_us_median"] = worstPerPlay[worstPerPlay.size() / 2] * 1e6;
    state.counters["worst_us_max"] = maxFrame * 1e6;
    state.counters["worst_cpu_us_median"] = worstCpuPerPlay[worstCpuPerPlay.size() / 2] * 1e6;
}
// The benchmark's own time covers the replay as well as the play; the counters keep them apart.
BENCHMARK(BM_Level95PlayedThroughVsRawBullet)->Unit(benchmark::kMillisecond)->Iterations(20);
