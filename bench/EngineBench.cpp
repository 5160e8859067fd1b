/*
 * Measures two engine costs with Google Benchmark: a whole frame over many updating components,
 * and the resuming of waiting sequences. Both benchmarks reset the process state before and after,
 * so neither inherits objects from the other.
 */
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/Sequence.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {
class Spinner : public engine::Component {
  public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};
ENGINE_REGISTER_COMPONENT(Spinner);

class Sleeper : public engine::Component {
  public:
    engine::Seq Loop() {
        // The loop never finishes, so each resume ends in a new wait and the number of waiting
        // sequences stays constant.
        for (;;) co_await engine::NextFrame();
    }
};
ENGINE_REGISTER_COMPONENT(Sleeper);
}  // namespace

// A frame with 500 objects, each with one updating component: the engine's per-frame overhead.
static void BM_Frame500Objects(benchmark::State& state) {
    engine::ResetProcessState();
    for (int i = 0; i < 500; ++i) engine::World::Create("o")->AddComponent<Spinner>();
    // One untimed step keeps any first-frame work out of the measurement.
    engine::Engine::Step();
    for (auto _ : state) engine::Engine::Step();
    engine::ResetProcessState();
}
BENCHMARK(BM_Frame500Objects);

// One sequence wait and resume, amortised over 1000 sequences waiting a frame each.
static void BM_SequenceWaitResume(benchmark::State& state) {
    engine::ResetProcessState();
    auto* s = engine::World::Create("s")->AddComponent<Sleeper>();
    for (int i = 0; i < 1000; ++i) s->StartSequence(s->Loop());
    // Engine::Step is not called here, so the frame count is advanced by hand.
    for (auto _ : state) engine::Sequences::ResumeDue(), engine::Time::frameCount++;
    // Five iterations count as 5000 items, which makes the reported rate one per single resume.
    state.SetItemsProcessed(state.iterations() * 1000);
    engine::ResetProcessState();
}
BENCHMARK(BM_SequenceWaitResume);
