#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/ProcessState.h"
#include "engine/RigidBody.h"
#include "engine/Time.h"
#include "engine/World.h"

// A busy board: 40 parked cars (every axis frozen) on a 5 x 8 grid; 4 of them are moved by code
// each frame, sliding into their neighbours now and then; 10 rays per frame (look-aheads and
// unlimited free-way checks).
namespace {
constexpr int kColumns = 5, kRows = 8, kMoving = 4, kRays = 10;
const engine::Vec3 kCarSize(1, 0.5f, 1.6f);
constexpr float kDt = 1.0f / 60;

engine::Vec3 GridPosition(int i) {
    return engine::Vec3(-4.0f + 2.0f * static_cast<float>(i % kColumns), 0,
                        -7.0f + 2.0f * static_cast<float>(i / kColumns));
}
bool IsMoving(int i) {
    return i % (kColumns * kRows / kMoving) == 0;
}
engine::Vec3 MovedPosition(int i, int frame) {
    return GridPosition(i) + engine::Vec3(1.5f * std::sin(0.05f * static_cast<float>(frame + i)), 0, 0);
}

struct EngineBoard {
    std::vector<engine::GameObject*> cars;
    int frame = 0;
    EngineBoard() {
        engine::ResetProcessState();
        engine::Time::deltaTime = kDt;
        for (int i = 0; i < kColumns * kRows; ++i) {
            engine::GameObject* g = engine::World::Create("car");
            g->tag = "Vehicle";
            g->transform()->SetPosition(GridPosition(i));
            g->AddComponent<engine::BoxCollider>()->size = kCarSize;
            g->AddComponent<engine::RigidBody>()->constraints = engine::FreezeAll;
            cars.push_back(g);
        }
        engine::Physics::Step();
    }
    ~EngineBoard() { engine::ResetProcessState(); }
    int Frame() {
        ++frame;
        for (int i = 0; i < static_cast<int>(cars.size()); ++i)
            if (IsMoving(i)) cars[static_cast<size_t>(i)]->transform()->SetPosition(MovedPosition(i, frame));
        engine::Physics::Step();
        int hits = 0;
        engine::RaycastHit hit;
        for (int r = 0; r < kRays; ++r) {
            engine::Vec3 from = cars[static_cast<size_t>(r * 4)]->transform()->position();
            float reach = r % 2 ? engine::Physics::kInfinity : 1.6f;
            hits += engine::Physics::Raycast(from, engine::Vec3(0, 0, 1), reach, hit);
        }
        return hits;
    }
};

// The same bodies straight on Bullet: frozen cars as kinematic bodies that never sleep. With
// `rest`, unmoved ones rest as the engine lets them (the engine's own overhead then shows alone).
struct RawBoard {
    bool rest;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape shape{btVector3(kCarSize.x, kCarSize.y, kCarSize.z) * 0.5f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    int frame = 0;
    explicit RawBoard(bool rest = false) : rest(rest) {
        world.setForceUpdateAllAabbs(!rest);
        for (int i = 0; i < kColumns * kRows; ++i) {
            engine::Vec3 p = GridPosition(i);
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
            info.m_startWorldTransform.setIdentity();
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            auto body = std::make_unique<btRigidBody>(info);
            body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            bodies.push_back(std::move(body));
        }
        world.stepSimulation(kDt, 0);
    }
    ~RawBoard() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void Frame() {
        ++frame;
        for (int i = 0; i < static_cast<int>(bodies.size()); ++i) {
            btRigidBody* body = bodies[static_cast<size_t>(i)].get();
            if (IsMoving(i)) {
                engine::Vec3 p = MovedPosition(i, frame);
                btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
                body->setWorldTransform(t);
                body->setInterpolationWorldTransform(t);
                if (rest) body->forceActivationState(DISABLE_DEACTIVATION);
            } else if (rest && body->getActivationState() != ISLAND_SLEEPING) {
                body->forceActivationState(ISLAND_SLEEPING);
            }
        }
        world.stepSimulation(kDt, 0);
    }
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}
}  // namespace

// The engine's physics frame: moves pushed, one step, bodies pulled back, contacts, 10 rays.
static void BM_PhysicsFrame40Boxes(benchmark::State& state) {
    EngineBoard board;
    for (auto _ : state) benchmark::DoNotOptimize(board.Frame());
}
BENCHMARK(BM_PhysicsFrame40Boxes);

static void BM_RawBulletStep40Boxes(benchmark::State& state) {
    RawBoard board(state.range(0) != 0);
    for (auto _ : state) board.Frame();
}
BENCHMARK(BM_RawBulletStep40Boxes)->ArgName("resting")->Arg(0)->Arg(1);

// Both in one run, alternating in blocks so that both see the same machine state; reports the
// engine frame, the raw step and their ratio (raw with resting bodies: the engine's own overhead).
static void BM_PhysicsFrameVsRawBullet(benchmark::State& state) {
    EngineBoard engineBoard;
    RawBoard raw(state.range(0) != 0);
    double engineTime = 0, rawTime = 0;
    int64_t frames = 0;
    constexpr int kBlock = 64;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i) benchmark::DoNotOptimize(engineBoard.Frame());
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i) raw.Frame();
        auto t2 = std::chrono::steady_clock::now();
        engineTime += Seconds(t1 - t0);
        rawTime += Seconds(t2 - t1);
        frames += kBlock;
    }
    state.counters["engine_us"] = engineTime / static_cast<double>(frames) * 1e6;
    state.counters["raw_us"] = rawTime / static_cast<double>(frames) * 1e6;
    state.counters["ratio"] = rawTime > 0 ? engineTime / rawTime : 0;
}
BENCHMARK(BM_PhysicsFrameVsRawBullet)->ArgName("resting")->Arg(0)->Arg(1);

// One ray over the board: a look-ahead (1.6) or an unlimited free-way check, alternating.
static void BM_Raycast40Boxes(benchmark::State& state) {
    EngineBoard board;
    board.Frame();
    engine::RaycastHit hit;
    int r = 0;
    for (auto _ : state) {
        engine::Vec3 from = board.cars[static_cast<size_t>((r % 10) * 4)]->transform()->position();
        float reach = r % 2 ? engine::Physics::kInfinity : 1.6f;
        benchmark::DoNotOptimize(engine::Physics::Raycast(from, engine::Vec3(0, 0, 1), reach, hit));
        ++r;
    }
}
BENCHMARK(BM_Raycast40Boxes);

// A look-ahead ray between steps right after one parked car moved, on boards of 40 and 400 cars:
// the ray should pay for what moved, not for the whole board.
static void BM_RayAfterOneMove(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto place = [](int i) {
        return engine::Vec3(-9.0f + 2.0f * static_cast<float>(i % 10), 0,
                            -7.0f + 2.0f * static_cast<float>(i / 10));
    };
    engine::ResetProcessState();
    std::vector<engine::GameObject*> cars;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* g = engine::World::Create("car");
        g->transform()->SetPosition(place(i));
        g->AddComponent<engine::BoxCollider>()->size = kCarSize;
        g->AddComponent<engine::RigidBody>()->constraints = engine::FreezeAll;
        cars.push_back(g);
    }
    engine::Physics::Step();
    engine::RaycastHit hit;
    int frame = 0;
    for (auto _ : state) {
        const int i = frame % count;
        engine::Vec3 at = place(i) + engine::Vec3(0.1f * static_cast<float>(frame & 1), 0, 0);
        cars[static_cast<size_t>(i)]->transform()->SetPosition(at);
        benchmark::DoNotOptimize(engine::Physics::Raycast(at, engine::Vec3(0, 0, 1), 1.6f, hit));
        ++frame;
    }
    engine::ResetProcessState();
}
BENCHMARK(BM_RayAfterOneMove)->Arg(40)->Arg(400);
