#pragma once
#include <string>

#include "sdk/AdKinds.h"

namespace sdk {

// How a load or a show started now will end, by the steering at this moment. Both ad networks
// decide through here and map the result to their own error codes.
class AdOutcome {
  public:
    enum class Load { Filled, EmptyUnit, Offline, Error, NoFill };
    enum class Show { Shown, AnotherAdShowing, Error };

    static Load ForLoad(AdFormat format, const std::string& unitId);
    static Show ForShow();
    // Message of a failure, for the networks' error records (never names the unit id).
    static std::string Message(Load outcome);
    static std::string Message(Show outcome);
    // When the answer of a load comes (an empty unit id is refused at once).
    static double LoadDelay(Load outcome);
};

}  // namespace sdk
