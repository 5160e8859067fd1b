#pragma once
#include <string>
#include <vector>

#include "sdk/AdKinds.h"

namespace sdk {

// The ad requests the game made through its services facade, in order: what the runner's `ads`
// path reads (`ads has "ReviveAd"`, `ads.last.format`, `ads.last.placement`, `ads.count.P`). The
// facade records each request once, with its placement name, whatever becomes of it. Kept across a
// relaunch (see StandIns), cleared by a reset.
class AdRequestLog {
  public:
    struct Entry {
        AdFormat format;
        std::string placement;
    };
    static void Record(AdFormat format, const std::string& placement);
    static const std::vector<Entry>& Entries();
    static int Count(const std::string& placement);
    static void Clear();
    static void Restore(std::vector<Entry> entries);
};

}  // namespace sdk
