/*
 * Keeps a list of reset functions, a runtime and an outside one per owner, and runs either layer
 * or both. The first registration also hooks into the engine's process reset, which saves the
 * outside world in a shared slot before clearing everything. KeepOutsideWorldAfterReset restores
 * from that slot.
 */
#include "sdk/StandIns.h"

#include <vector>

#include "engine/ProcessState.h"
#include "sdk/AdRequestLog.h"
#include "sdk/AppsFlyer.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/Steering.h"

namespace sdk {
namespace {
struct Entry {
    std::string owner;
    std::function<void()> runtime;
    std::function<void()> outside;
};
// Function-local because StandInReset objects in other files register during static
// initialisation, in no fixed order between files.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
std::shared_ptr<StandIns::OutsideWorld>& BeforeLastReset() {
    static std::shared_ptr<StandIns::OutsideWorld> saved;
    return saved;
}
}  // namespace

// A record added here must also be handled in SaveOutsideWorld and RestoreOutsideWorld, or a
// restart loses it.
struct StandIns::OutsideWorld {
    Steering steering;
    std::vector<AnalyticsEvent> events;
    std::vector<AdRequestLog::Entry> adRequests;
    std::vector<AppsFlyer::Record> appsFlyer;
};

void StandIns::Register(const std::string& owner, std::function<void()> runtime,
                        std::function<void()> outside) {
    // A static local, so the engine gets one hook however many owners register.
    static const engine::StaticReset engineReset("sdk", [] {
        // Must come before ResetAll, or the copy would hold only defaults.
        BeforeLastReset() = StandIns::SaveOutsideWorld();
        StandIns::ResetAll();
    });
    Entries().push_back({owner, std::move(runtime), std::move(outside)});
}

void StandIns::ResetRuntime() {
    for (auto& entry : Entries())
        if (entry.runtime) entry.runtime();
}

void StandIns::ResetOutsideWorld() {
    for (auto& entry : Entries())
        if (entry.outside) entry.outside();
}

void StandIns::ResetAll() {
    ResetRuntime();
    ResetOutsideWorld();
}

void StandIns::KeepOutsideWorldAfterReset() {
    RestoreOutsideWorld(BeforeLastReset());
}

std::shared_ptr<StandIns::OutsideWorld> StandIns::SaveOutsideWorld() {
    auto saved = std::make_shared<OutsideWorld>();
    saved->steering = Steering::Current();
    saved->events = FirebaseAnalytics::Events();
    saved->adRequests = AdRequestLog::Entries();
    saved->appsFlyer = AppsFlyer::Records();
    return saved;
}

void StandIns::RestoreOutsideWorld(const std::shared_ptr<OutsideWorld>& saved) {
    // The slot is null until the first engine reset; restoring then changes nothing.
    if (!saved) return;
    Steering::Current() = saved->steering;
    FirebaseAnalytics::RestoreEvents(saved->events);
    AdRequestLog::Restore(saved->adRequests);
    AppsFlyer::RestoreRecords(saved->appsFlyer);
}

}  // namespace sdk
