#pragma once
#include "sdk/AdMob.h"
#include "sdk/Max.h"

namespace lotbreak {

// Call points of the Adjust attribution service; this build reports nothing there. Made on demand.
class Kestrova_Adjust {
  public:
    struct InstanceHandle {
        Kestrova_Adjust* get() const;
        Kestrova_Adjust* operator->() const { return get(); }
        explicit operator bool() const { return true; }
    };
    static inline InstanceHandle Instance;

    void trackMaxRevenue(const sdk::Max::AdInfo&) {}
    void trackAdmobRevenue(const sdk::AdMob::AdValue&) {}
};

}  // namespace lotbreak
