/*
 * Advances the shared clock by one fixed step per call and registers its reset.
 */
#include "engine/Time.h"

#include "engine/ProcessState.h"

namespace engine {

void Time::Advance() {
    unscaledDeltaTime = static_cast<float>(kFixedStep);
    unscaledTime += kFixedStep;
    // A negative timeScale counts as 0; 0.5 adds 1/120 s.
    double scaled = kFixedStep * (timeScale < 0 ? 0 : timeScale);
    deltaTime = static_cast<float>(scaled);
    time += scaled;
    frameCount++;
}

void Time::Reset() {
    deltaTime = 0;
    time = 0;
    unscaledDeltaTime = 0;
    unscaledTime = 0;
    timeScale = 1;
    frameCount = 0;
}

static StaticReset timeReset("Time", &Time::Reset);

}  // namespace engine
