#pragma once
#include <functional>
#include <optional>
#include <string>

namespace sdk {

// Stand-in of AdMob's consent service: a consent-information request with an answer, the consent
// form (load and show), and whether ads may be requested. Answers come from sdk::Steering
// (consentStatus, consentError, consentForm), delivered by the Scheduler.
class Consent {
  public:
    enum class Status { Unknown, NotRequired, Required, Obtained };
    // What the player does with the form once it is on screen.
    enum class FormOutcome { Obtained, Dismissed, Error };

    struct RequestParameters {
        bool tagForUnderAgeOfConsent = false;
    };
    struct FormError {
        int errorCode = 0;
        std::string message;
    };
    using Done = std::function<void(const std::optional<FormError>& error)>;

    // Answers after Steering::answerDuration: the steered status, or an error (status unchanged).
    // Offline, the request answers a network error.
    static void RequestInfoUpdate(const RequestParameters& parameters, Done done);
    static Status ConsentStatus();
    // True once the status is Obtained or NotRequired.
    static bool CanRequestAds();
    static bool IsConsentFormAvailable();

    // When the status is Required: loads the form, shows it, and calls `dismissed` when the player
    // has handled it (Steering::consentForm: Obtained sets the status, Dismissed leaves it, Error
    // answers an error). Otherwise `dismissed` is called without error in the next step.
    static void LoadAndShowConsentFormIfRequired(Done dismissed);
    // The two halves of the above, for a form shown whatever the status.
    static void LoadForm(Done loaded);
    static void ShowForm(Done dismissed);

    // Forgets the answer (status Unknown), as the library's reset does.
    static void ResetConsent();

    // What the last request carried, for tests.
    static std::optional<RequestParameters> LastRequest();

    static std::string StatusName(Status status);  // "Unknown", "NotRequired", "Required", "Obtained"
};

}  // namespace sdk
