/*
 * Decides from the current steering how a load or show ends, then supplies the text and delay for
 * that result. Callers get the outcome first and pass it to Message and LoadDelay.
 */
#include "sdk/AdOutcome.h"

#include "sdk/AdDisplay.h"
#include "sdk/Steering.h"

namespace sdk {

AdOutcome::Load AdOutcome::ForLoad(AdFormat format, const std::string& unitId) {
    const Steering& steering = Steering::Current();
    // The order picks which failure is reported: an empty unit id while offline gives EmptyUnit,
    // not Offline.
    if (unitId.empty()) return Load::EmptyUnit;
    if (!steering.Online()) return Load::Offline;
    if (!steering.loadError.empty()) return Load::Error;
    if (!steering.FillFor(format)) return Load::NoFill;
    return Load::Filled;
}

AdOutcome::Show AdOutcome::ForShow() {
    // An ad on screen takes precedence over a steered show error.
    if (AdDisplay::IsShowing()) return Show::AnotherAdShowing;
    if (!Steering::Current().showError.empty()) return Show::Error;
    return Show::Shown;
}

std::string AdOutcome::Message(Load outcome) {
    switch (outcome) {
        case Load::Filled:
            return "";
        case Load::EmptyUnit:
            return "Invalid request: the ad unit id is empty.";
        case Load::Offline:
            return "Network error: no network connection.";
        case Load::Error:
            // Read at call time, so fetch the message together with the outcome, before steering
            // changes.
            return Steering::Current().loadError;
        case Load::NoFill:
            return "No fill.";
    }
    return "";
}

std::string AdOutcome::Message(Show outcome) {
    switch (outcome) {
        case Show::Shown:
            return "";
        case Show::AnotherAdShowing:
            return "Another full-screen ad is already on screen.";
        case Show::Error:
            return Steering::Current().showError;
    }
    return "";
}

double AdOutcome::LoadDelay(Load outcome) {
    // Offline, error and no-fill answers wait as long as a filled one.
    return outcome == Load::EmptyUnit ? 0.0 : Steering::Current().loadDuration;
}

}  // namespace sdk
