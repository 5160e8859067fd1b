#pragma once
#include <functional>
#include <string>

namespace engine {

// Every class with process-wide static state registers a reset function here, so that
// ResetProcessState() can restore all statics exactly as a fresh process would have them.
void RegisterStaticReset(const std::string& owner, std::function<void()> reset);

// Destroys every live object (without callbacks into a next scene), then runs every registered reset.
void ResetProcessState();

// The object world installs how every live object is torn down before the statics are reset.
void SetObjectTeardown(std::function<void()> teardown);

// Registers at static-initialisation time: `static engine::StaticReset reg("UserData", &UserData::Reset);`
struct StaticReset {
    StaticReset(const std::string& owner, std::function<void()> reset) {
        RegisterStaticReset(owner, std::move(reset));
    }
};

}  // namespace engine
