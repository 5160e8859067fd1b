/*
 * Checks the consent flow: an information request sets the status, a form may then be shown, and
 * the resulting status decides whether ads may be requested. Tests steer the status and the form's
 * outcome beforehand. Answers arrive by callback while time runs, so the two helpers wait, confirm
 * that the callback ran, and return its optional error, where empty means success.
 */
#include "StandInFixture.h"
#include "sdk/Consent.h"

namespace {
using sdk::Consent;

class ConsentTest : public StandInTest {
  protected:
    std::optional<Consent::FormError> Request() {
        std::optional<Consent::FormError> error;
        bool answered = false;
        // The callback writes to locals by reference, so it has to arrive during the Run below,
        // before they go out of scope.
        Consent::RequestInfoUpdate({true}, [&](const std::optional<Consent::FormError>& e) {
            answered = true;
            error = e;
        });
        // The answer must not come from inside the request call itself.
        EXPECT_FALSE(answered);
        Run(0.1);
        EXPECT_TRUE(answered);
        return error;
    }
    std::optional<Consent::FormError> LoadAndShow() {
        std::optional<Consent::FormError> error;
        bool dismissed = false;
        Consent::LoadAndShowConsentFormIfRequired([&](const std::optional<Consent::FormError>& e) {
            dismissed = true;
            error = e;
        });
        // Longer than the wait for a request, since the form has to load and then be dismissed.
        Run(0.4);
        EXPECT_TRUE(dismissed);
        return error;
    }
};

TEST_F(ConsentTest, TheInformationRequestAnswersTheSteeredStatus) {
    struct Case {
        Consent::Status steered;
        bool canRequestAds;
    };
    const Case cases[] = {{Consent::Status::Obtained, true},
                          {Consent::Status::NotRequired, true},
                          {Consent::Status::Required, false},
                          {Consent::Status::Unknown, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Consent::StatusName(c.steered));
        // The status outlives a request, so it is cleared to keep one case from passing on the
        // result of the one before.
        Consent::ResetConsent();
        Steer().consentStatus = c.steered;
        EXPECT_FALSE(Request());
        EXPECT_EQ(Consent::ConsentStatus(), c.steered);
        EXPECT_EQ(Consent::CanRequestAds(), c.canRequestAds);
    }
    // This is the `true` that the helper passes in its request parameters.
    EXPECT_TRUE(Consent::LastRequest()->tagForUnderAgeOfConsent);
}

TEST_F(ConsentTest, ErrorsAndOfflineAnswerAnErrorAndLeaveTheStatus) {
    Steer().consentError = true;
    EXPECT_TRUE(Request());
    // A failed request must not invent a status, so it stays at the value it had before.
    EXPECT_EQ(Consent::ConsentStatus(), Consent::Status::Unknown);
    Steer().consentError = false;
    SetOnline(false);
    const auto error = Request();
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("Network"), std::string::npos);
}

TEST_F(ConsentTest, TheFormOutcomeDecidesWhetherAdsMayBeRequested) {
    struct Case {
        Consent::FormOutcome outcome;
        bool error;
        bool canRequestAds;
    };
    const Case cases[] = {{Consent::FormOutcome::Obtained, false, true},
                          {Consent::FormOutcome::Dismissed, false, false},
                          {Consent::FormOutcome::Error, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        Steer().consentStatus = Consent::Status::Required;
        Steer().consentForm = c.outcome;
        // Brings the status back to Required, since the previous case may have left it at
        // Obtained.
        Request();
        EXPECT_TRUE(Consent::IsConsentFormAvailable());
        // A dismissed form is not an error, yet it still leaves ads forbidden.
        EXPECT_EQ(LoadAndShow().has_value(), c.error);
        EXPECT_EQ(Consent::CanRequestAds(), c.canRequestAds);
    }
}

TEST_F(ConsentTest, NoFormWhenConsentIsNotRequired) {
    Steer().consentStatus = Consent::Status::NotRequired;
    Request();
    bool dismissed = false;
    Consent::LoadAndShowConsentFormIfRequired(
        [&](const std::optional<Consent::FormError>& e) { dismissed = !e; });
    Frames(1);
    EXPECT_TRUE(dismissed);
    bool failed = false;
    Consent::ShowForm([&](const std::optional<Consent::FormError>& e) { failed = e.has_value(); });
    Frames(1);
    EXPECT_TRUE(failed) << "a form that was never loaded cannot be shown";
}

}  // namespace
