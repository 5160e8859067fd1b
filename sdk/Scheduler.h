#pragma once
#include <cstddef>
#include <functional>

namespace sdk {

// The stand-ins' clock and event queue. Every answer of an outside service (load finished, ad
// closed, fetch done...) is posted here and delivered by Tick, which the engine runs once per frame
// in the step where timed sequences resume. So game code only ever hears from a stand-in on the main
// thread, inside a frame, never during the call that started the work.
class Scheduler {
  public:
    using Callback = std::function<void()>;

    // Due at Now() + delaySeconds. A callback posted while Tick runs is delivered by a later Tick at
    // the earliest, even with delay 0, so answers never chain within one step.
    static void Post(double delaySeconds, Callback callback);

    // Delivers, in due order (ties in posting order), every callback due by Now() (1e-6 slack, like
    // the engine's waits). A handler that throws is logged and the queue goes on. Registered as an
    // engine timer hook, so it runs in every frame's timer step.
    static void Tick();

    // The engine's unscaled time.
    static double Now();

    static bool InsideTick();
    static size_t Pending();

    // Drops every pending callback (they may refer to objects of a world that is going away).
    static void Reset();
};

}  // namespace sdk
