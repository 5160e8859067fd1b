#pragma once
#include <functional>
#include <optional>
#include <string>

namespace sdk {

// Stand-in of the store's in-app review flow: request a flow (answers a ticket or an error), launch
// it with the ticket (answers when the sheet has been handled, or an error). A ticket serves one
// launch. Outcomes: Steering::reviewRequestError / reviewLaunchError, after Steering::answerDuration.
class StoreReview {
  public:
    enum class ErrorCode {
        NoError,
        PlayStoreNotFound,
        ErrorRequestingFlow,
        ErrorLaunchingFlow,
        InvalidRequest
    };
    struct Ticket {
        int id = 0;
    };

    static void RequestReviewFlow(
        std::function<void(const std::optional<Ticket>& ticket, ErrorCode error)> done);
    static void LaunchReviewFlow(const Ticket& ticket, std::function<void(ErrorCode error)> done);
    // Sheets the store has put on screen, for tests.
    static int SheetsShown();
    static std::string ErrorName(ErrorCode error);  // "NoError", "ErrorRequestingFlow"...
    static std::optional<ErrorCode> ErrorFromName(const std::string& name);
};

}  // namespace sdk
