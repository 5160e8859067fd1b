#include "engine/Engine.h"

#include <cmath>

#include "engine/FrameHooks.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

void Engine::Step() {
    Time::Advance();
    SceneManager::ProcessPending();
    World::RunStarts();
    Physics::Step();
    Input::Deliver();
    World::RunUpdates();
    FrameHooks::RunTimerHooks();
    Sequences::ResumeDue();
    World::RunLateUpdates();
    World::RunDestroys();
    Input::EndFrame();
}

void Engine::RunFrames(uint64_t frames) {
    for (uint64_t i = 0; i < frames; ++i) Step();
}

void Engine::RunSeconds(double seconds) {
    if (seconds <= 0) return;
    // Frames are counted in unscaled steps so a wait ends on the same frame however time is scaled.
    auto frames = static_cast<uint64_t>(std::llround(seconds / Time::kFixedStep));
    if (frames == 0) frames = 1;
    RunFrames(frames);
}

}  // namespace engine
