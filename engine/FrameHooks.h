#pragma once
#include <functional>

namespace engine {

// Functions run in frame step 7, before sequences resume: services' timed answers are delivered
// there, on the main thread, inside a frame.
class FrameHooks {
  public:
    static int AddTimerHook(std::function<void()> fn);
    static void RemoveTimerHook(int id);
    static void RunTimerHooks();
};

}  // namespace engine
