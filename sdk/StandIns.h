#pragma once
#include <functional>
#include <memory>
#include <string>

namespace sdk {

// Resets of the stand-ins come in two layers:
//  - runtime state: what the libraries hold inside the app's process (loaded ads, handlers,
//    pending answers, activated remote values, consent status, AppsFlyer started...). A relaunch of
//    the app loses it.
//  - the outside world: the steering (sdk::Steering: fill, reward, durations, offline, consent
//    answer, remote values the server serves...) and what the outside services have received so far
//    (analytics events, the ad-request log, AppsFlyer calls). A relaunch keeps it.
// engine::ResetProcessState() resets both (a fresh process with stand-ins at their defaults), and
// keeps a copy of the outside world as it was just before. A relaunch that keeps the outside world
// (the runner's `restart`) then calls KeepOutsideWorldAfterReset(); the stand-ins' script reset
// handler does exactly that when the runner runs its reset handlers for a restart. By hand:
//     auto kept = sdk::StandIns::SaveOutsideWorld();
//     engine::ResetProcessState();
//     sdk::StandIns::RestoreOutsideWorld(std::move(kept));
class StandIns {
  public:
    static void ResetRuntime();
    static void ResetOutsideWorld();
    static void ResetAll();
    // Brings back the outside world as it was before the last engine::ResetProcessState().
    static void KeepOutsideWorldAfterReset();

    struct OutsideWorld;  // opaque copy of the steering and the records
    static std::shared_ptr<OutsideWorld> SaveOutsideWorld();
    static void RestoreOutsideWorld(const std::shared_ptr<OutsideWorld>& saved);

    // Each stand-in registers its two resets once (see StandInReset).
    static void Register(const std::string& owner, std::function<void()> runtime,
                         std::function<void()> outside);
};

// Registers at static-initialisation time, in the source file that owns the state.
struct StandInReset {
    StandInReset(const std::string& owner, std::function<void()> runtime, std::function<void()> outside) {
        StandIns::Register(owner, std::move(runtime), std::move(outside));
    }
};

}  // namespace sdk
