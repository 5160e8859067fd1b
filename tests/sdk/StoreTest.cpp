/*
 * Checks the store review and app update flows through the answers they give to their callbacks.
 * The fixture helpers start a request, run 0.1 s of frames so that the answer can arrive, then
 * return it and keep the error code in a member. Steering is set before the call it should affect,
 * and the update tests go through info, start and complete in that order.
 */
#include "StandInFixture.h"
#include "sdk/AppUpdate.h"
#include "sdk/StoreReview.h"

namespace {
using sdk::AppUpdate;
using sdk::StoreReview;

class StoreTest : public StandInTest {
  protected:
    // The callback writes to the local ticket by reference, so the frames must run before the
    // return. If no answer came, the result is empty and lastReviewError keeps its earlier value.
    std::optional<StoreReview::Ticket> RequestTicket() {
        std::optional<StoreReview::Ticket> ticket;
        StoreReview::RequestReviewFlow(
            [&](const std::optional<StoreReview::Ticket>& t, StoreReview::ErrorCode e) {
                ticket = t;
                lastReviewError = e;
            });
        Run(0.1);
        return ticket;
    }
    StoreReview::ErrorCode Launch(const StoreReview::Ticket& ticket) {
        std::optional<StoreReview::ErrorCode> result;
        StoreReview::LaunchReviewFlow(ticket, [&](StoreReview::ErrorCode e) { result = e; });
        Run(0.1);
        // No answer within 0.1 s also reads as InvalidRequest, so the test of a spent ticket
        // checks the sheet count as well.
        return result.value_or(StoreReview::ErrorCode::InvalidRequest);
    }
    std::optional<AppUpdate::Info> Info() {
        std::optional<AppUpdate::Info> info;
        AppUpdate::GetAppUpdateInfo([&](const std::optional<AppUpdate::Info>& i, AppUpdate::ErrorCode e) {
            info = i;
            lastUpdateError = e;
        });
        Run(0.1);
        return info;
    }
    StoreReview::ErrorCode lastReviewError = StoreReview::ErrorCode::NoError;
    AppUpdate::ErrorCode lastUpdateError = AppUpdate::ErrorCode::NoError;
};

TEST_F(StoreTest, AReviewTicketServesOneLaunch) {
    auto ticket = RequestTicket();
    ASSERT_TRUE(ticket);
    EXPECT_EQ(Launch(*ticket), StoreReview::ErrorCode::NoError);
    EXPECT_EQ(StoreReview::SheetsShown(), 1);
    EXPECT_EQ(Launch(*ticket), StoreReview::ErrorCode::InvalidRequest);
    EXPECT_EQ(StoreReview::SheetsShown(), 1);
}

TEST_F(StoreTest, SteeredReviewErrors) {
    Steer().reviewRequestError = StoreReview::ErrorCode::ErrorRequestingFlow;
    EXPECT_FALSE(RequestTicket());
    EXPECT_EQ(StoreReview::ErrorName(lastReviewError), "ErrorRequestingFlow");
    Steer().reviewRequestError = StoreReview::ErrorCode::NoError;
    Steer().reviewLaunchError = StoreReview::ErrorCode::ErrorLaunchingFlow;
    // Needs a ticket of its own, which is why the request error was set back to NoError first.
    EXPECT_EQ(Launch(*RequestTicket()), StoreReview::ErrorCode::ErrorLaunchingFlow);
    EXPECT_EQ(StoreReview::SheetsShown(), 0);
}

TEST_F(StoreTest, AnUpdateDownloadsAndCompletesWithARestart) {
    Steer().updateAvailable = true;
    Steer().updateStalenessDays = 3;
    int restarts = 0;
    AppUpdate::SetRestartHandler([&] { restarts++; });
    auto info = Info();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->availability, AppUpdate::Availability::UpdateAvailable);
    EXPECT_EQ(info->clientVersionStalenessDays, 3);
    auto request = AppUpdate::StartUpdate(*info, {});
    // Two half-second runs bracket the download: unfinished at 0.5 s, done at 1.0 s.
    Run(0.5);
    EXPECT_FALSE(request->IsDone());
    Run(0.5);
    EXPECT_TRUE(request->IsDone());
    bool completionAnswered = false;
    AppUpdate::CompleteUpdate([&](AppUpdate::ErrorCode) { completionAnswered = true; });
    Run(0.1);
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(completionAnswered) << "a restart never returns to the caller";
    // The handler holds a reference to the local restarts, so it must not outlive this test.
    AppUpdate::SetRestartHandler(nullptr);
}

TEST_F(StoreTest, NoUpdateStillRunsStartAndCompleteToAnError) {
    auto info = Info();
    ASSERT_TRUE(info);
    auto request = AppUpdate::StartUpdate(*info, {});
    // One frame is enough, as there is no download to wait for. The start error is read from the
    // request object, while the completion error comes through a callback.
    Frames(1);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->error, AppUpdate::ErrorCode::ErrorUpdateUnavailable);
    std::optional<AppUpdate::ErrorCode> error;
    AppUpdate::CompleteUpdate([&](AppUpdate::ErrorCode e) { error = e; });
    Run(0.1);
    EXPECT_EQ(error, AppUpdate::ErrorCode::ErrorDownloadNotPresent);
    EXPECT_EQ(AppUpdate::Restarts(), 0);
}

TEST_F(StoreTest, SteeredUpdateErrors) {
    Steer().updateInfoError = AppUpdate::ErrorCode::ErrorApiNotAvailable;
    EXPECT_FALSE(Info());
    EXPECT_EQ(AppUpdate::ErrorName(lastUpdateError), "ErrorApiNotAvailable");

    Steer().updateInfoError = AppUpdate::ErrorCode::NoError;
    Steer().updateAvailable = true;
    Steer().updateCompleteError = AppUpdate::ErrorCode::ErrorUnknown;
    // Dereferences the result directly, which is valid only because updateInfoError was cleared
    // above.
    AppUpdate::StartUpdate(*Info(), {});
    Run(1.0);
    std::optional<AppUpdate::ErrorCode> error;
    AppUpdate::CompleteUpdate([&](AppUpdate::ErrorCode e) { error = e; });
    Run(0.1);
    EXPECT_EQ(error, AppUpdate::ErrorCode::ErrorUnknown);
}

}  // namespace
