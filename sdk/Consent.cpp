/*
 * Models a consent flow as a small state machine driven by steered answers. RequestInfoUpdate sets
 * the status; if that is Required, LoadAndShowConsentFormIfRequired chains LoadForm and ShowForm,
 * and the form can move the status to Obtained. Outcomes are read from Steering when a call is
 * made, but State changes and callbacks wait for the Scheduler, so the getters show the old values
 * until then. The exception is formLoaded, which ShowForm clears at once.
 */
#include "sdk/Consent.h"

#include "sdk/Scheduler.h"
#include "sdk/StandIns.h"
#include "sdk/Steering.h"

namespace sdk {
namespace {
struct State {
    Consent::Status status = Consent::Status::Unknown;
    bool formLoaded = false;
    bool formAvailable = false;
    std::optional<Consent::RequestParameters> lastRequest;
};
State& S() {
    static State state;
    return state;
}
const StandInReset reset(
    "sdk::Consent", [] { S() = State{}; }, nullptr);

Consent::FormError MakeError(int code, const std::string& message) {
    return Consent::FormError{code, message};
}
}  // namespace

void Consent::RequestInfoUpdate(const RequestParameters& parameters, Done done) {
    S().lastRequest = parameters;
    const Steering& steering = Steering::Current();
    std::optional<FormError> error;
    // Being offline takes precedence: with consentError also set, the caller gets code 2, not 1.
    if (!steering.Online())
        error = MakeError(2, "Network error: the consent information could not be requested");
    else if (steering.consentError)
        error = MakeError(1, "Internal error while requesting consent information");
    const Status answer = steering.consentStatus;
    Scheduler::Post(steering.answerDuration, [error, answer, done = std::move(done)] {
        // On an error the earlier status and form availability stand. State is updated before done
        // runs, so the callback can already query ConsentStatus and CanRequestAds.
        if (!error) {
            S().status = answer;
            S().formAvailable = answer == Status::Required;
        }
        if (done) done(error);
    });
}

Consent::Status Consent::ConsentStatus() {
    return S().status;
}

bool Consent::CanRequestAds() {
    return S().status == Status::Obtained || S().status == Status::NotRequired;
}

bool Consent::IsConsentFormAvailable() {
    return S().formAvailable;
}

void Consent::LoadForm(Done loaded) {
    const Steering& steering = Steering::Current();
    std::optional<FormError> error;
    // A failed load leaves formLoaded as it was, so a form loaded earlier can still be shown.
    if (!steering.Online()) error = MakeError(2, "Network error: the consent form could not be loaded");
    Scheduler::Post(steering.answerDuration, [error, loaded = std::move(loaded)] {
        if (!error) S().formLoaded = true;
        if (loaded) loaded(error);
    });
}

void Consent::ShowForm(Done dismissed) {
    const Steering& steering = Steering::Current();
    if (!S().formLoaded) {
        Scheduler::Post(0, [dismissed = std::move(dismissed)] {
            if (dismissed) dismissed(MakeError(3, "The consent form is not loaded"));
        });
        return;
    }
    // A loaded form is good for one showing, whatever its outcome. A second ShowForm without a new
    // LoadForm answers code 3, even while the first form is still up.
    S().formLoaded = false;
    const FormOutcome outcome = steering.consentForm;
    Scheduler::Post(steering.formDuration, [outcome, dismissed = std::move(dismissed)] {
        std::optional<FormError> error;
        if (outcome == FormOutcome::Obtained) S().status = Status::Obtained;
        if (outcome == FormOutcome::Error) error = MakeError(4, "The consent form failed to show");
        if (dismissed) dismissed(error);
    });
}

void Consent::LoadAndShowConsentFormIfRequired(Done dismissed) {
    // An Unknown status also ends here without an error, so a call to dismissed without an error
    // does not mean that ads may be requested; CanRequestAds tells that.
    if (S().status != Status::Required) {
        Scheduler::Post(0, [dismissed = std::move(dismissed)] {
            if (dismissed) dismissed(std::nullopt);
        });
        return;
    }
    // LoadForm sets formLoaded before it calls this, so ShowForm finds the form ready. The lambda
    // is mutable because it moves dismissed onwards, which leaves exactly one of the two paths to
    // call it.
    LoadForm([dismissed = std::move(dismissed)](const std::optional<FormError>& error) mutable {
        if (error) {
            if (dismissed) dismissed(error);
            return;
        }
        ShowForm(std::move(dismissed));
    });
}

// Cancels nothing: an answer already posted by RequestInfoUpdate can still set the status
// afterwards. A loaded form and the last request are kept.
void Consent::ResetConsent() {
    S().status = Status::Unknown;
    S().formAvailable = false;
}

std::optional<Consent::RequestParameters> Consent::LastRequest() {
    return S().lastRequest;
}

std::string Consent::StatusName(Status status) {
    switch (status) {
        case Status::Unknown:
            return "Unknown";
        case Status::NotRequired:
            return "NotRequired";
        case Status::Required:
            return "Required";
        case Status::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

}  // namespace sdk
