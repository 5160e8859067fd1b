/*
 * Keeps one process-wide list of callbacks and runs them in the order they were added. Ids count
 * up from 1 and are not handed out again, so removing one already gone does nothing.
 */
#include "engine/FrameHooks.h"

#include <vector>

namespace engine {
namespace {
struct Hook {
    int id;
    std::function<void()> fn;
};
std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}
int nextId = 1;
}  // namespace

int FrameHooks::AddTimerHook(std::function<void()> fn) {
    Hooks().push_back({nextId, std::move(fn)});
    return nextId++;
}

void FrameHooks::RemoveTimerHook(int id) {
    auto& h = Hooks();
    for (size_t i = 0; i < h.size(); ++i)
        if (h[i].id == id) {
            h.erase(h.begin() + static_cast<long>(i));
            return;
        }
}

void FrameHooks::RunTimerHooks() {
    for (size_t i = 0; i < Hooks().size(); ++i) Hooks()[i].fn();
}

}  // namespace engine
