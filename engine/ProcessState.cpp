/*
 * Keeps a list of reset callbacks and one optional teardown, and runs them on request, teardown
 * first and then the resets in registration order.
 */
#include "engine/ProcessState.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
struct ResetEntry {
    std::string owner;
    std::function<void()> reset;
};
// A function-local static, so registrations made during static initialisation find the list
// already constructed.
std::vector<ResetEntry>& Entries() {
    static std::vector<ResetEntry> entries;
    return entries;
}
std::function<void()>& Teardown() {
    static std::function<void()> teardown;
    return teardown;
}
}  // namespace

void RegisterStaticReset(const std::string& owner, std::function<void()> reset) {
    Entries().push_back({owner, std::move(reset)});
}

void SetObjectTeardown(std::function<void()> teardown) {
    Teardown() = std::move(teardown);
}

void ResetProcessState() {
    if (Teardown()) Teardown()();
    for (auto& entry : Entries()) entry.reset();
}

}  // namespace engine
