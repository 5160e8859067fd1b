/*
 * Keeps one ordered list of ad requests for the whole program.
 */
#include "sdk/AdRequestLog.h"

#include "sdk/StandIns.h"

namespace sdk {
namespace {
std::vector<AdRequestLog::Entry>& Store() {
    static std::vector<AdRequestLog::Entry> entries;
    return entries;
}
// Registered as the third argument, where AdMob and AdDisplay use the second, so the log survives
// the relaunch that clears them.
const StandInReset reset("sdk::AdRequestLog", nullptr, [] { Store().clear(); });
}  // namespace

void AdRequestLog::Record(AdFormat format, const std::string& placement) {
    Store().push_back({format, placement});
}
const std::vector<AdRequestLog::Entry>& AdRequestLog::Entries() {
    // A live reference: later records appear in it and may invalidate iterators.
    return Store();
}

int AdRequestLog::Count(const std::string& placement) {
    int count = 0;
    for (const auto& e : Store()) count += e.placement == placement;
    return count;
}

void AdRequestLog::Clear() {
    Store().clear();
}
void AdRequestLog::Restore(std::vector<Entry> entries) {
    // Replaces the current entries instead of appending.
    Store() = std::move(entries);
}

}  // namespace sdk
