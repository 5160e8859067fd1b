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
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

struct StandIns::OutsideWorld {
    Steering steering;
    std::vector<AnalyticsEvent> events;
    std::vector<AdRequestLog::Entry> adRequests;
    std::vector<AppsFlyer::Record> appsFlyer;
};

void StandIns::Register(const std::string& owner, std::function<void()> runtime, std::function<void()> outside) {
    static const engine::StaticReset engineReset("sdk", [] { StandIns::ResetAll(); });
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

std::shared_ptr<StandIns::OutsideWorld> StandIns::SaveOutsideWorld() {
    auto saved = std::make_shared<OutsideWorld>();
    saved->steering = Steering::Current();
    saved->events = FirebaseAnalytics::Events();
    saved->adRequests = AdRequestLog::Entries();
    saved->appsFlyer = AppsFlyer::Records();
    return saved;
}

void StandIns::RestoreOutsideWorld(std::shared_ptr<OutsideWorld> saved) {
    if (!saved) return;
    Steering::Current() = saved->steering;
    FirebaseAnalytics::RestoreEvents(std::move(saved->events));
    AdRequestLog::Restore(std::move(saved->adRequests));
    AppsFlyer::RestoreRecords(std::move(saved->appsFlyer));
}

}  // namespace sdk
