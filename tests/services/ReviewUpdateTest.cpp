/*
 * Tests the store review flow, the in-game rating dialog and the app update check. A review needs
 * a ticket that is requested during initialisation and used up by one launch, whether the launch
 * succeeds or fails. The rating dialog passes good ratings on to that flow, a frame later. Steer()
 * sets the simulated store's answers before the boot, and the results are read from events, log
 * lines and counts of sheets or restarts, so tests let some time run before checking.
 */
#include "ServicesFixture.h"
#include "game/services/GooglePlayReviewManager.h"
#include "game/services/RateUSManager.h"
#include "sdk/AppUpdate.h"
#include "sdk/StoreReview.h"

namespace {

using lotbreak::GooglePlayReviewManager;

class ReviewUpdateTest : public ServicesTest {
  protected:
    // Boots and stops in the frame in which the loading screen has initialised the facade (which
    // asks the store for the review ticket).
    static void BootUntilInitialised() {
        Boot();
        // Stops at the first initialised frame, so the ticket has been asked for but may not have
        // arrived. The limit of ten frames keeps a failed start from looping forever.
        for (int i = 0; i < 10 && !K().isSDKInitialized(); ++i) Frames(1);
        ASSERT_TRUE(K().isSDKInitialized());
    }
    static GooglePlayReviewManager& Review() { return *GooglePlayReviewManager::Instance.get(); }
    // Position of the first log line holding `text`, or -1.
    static int LogIndex(const std::string& text) {
        // Gives the first match only, so a line that occurs twice is placed at its earliest
        // position.
        const auto& lines = engine::Log::Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(ReviewUpdateTest, ReviewTicketServesOneShowing) {
    BootToFirstScene();
    Run(0.5);
    ASSERT_TRUE(Review()._playReviewInfo.has_value());
    EXPECT_TRUE(Review().ShowRateUsDialog());
    Run(0.5);
    EXPECT_EQ(sdk::StoreReview::SheetsShown(), 1);
    EXPECT_TRUE(LogHas("Kestrova: inAppReviewDialog Showing"));
    EXPECT_EQ(Events("inAppReviewDialogShown"), 1);
    // Back from the store's sheet, app-open ads wait for the re-enable timer.
    EXPECT_TRUE(K().isOpenAdsPaused());
    Run(15.1);
    EXPECT_FALSE(K().isOpenAdsPaused());

    // The first launch used the ticket up, so this one is refused at once, and the sheet count
    // below stays at 1.
    EXPECT_FALSE(Review().ShowRateUsDialog());
    EXPECT_TRUE(
        LogHas("Review Manager is Null or _playReviewInfo is Null because it has Failed or Shown once."));
    Run(0.5);
    EXPECT_EQ(sdk::StoreReview::SheetsShown(), 1);
}

TEST_F(ReviewUpdateTest, ReviewLaunchesThatCannotWork) {
    // Launching too early, with review switched off in the scene, or after a failed request.
    BootUntilInitialised();
    // The facade has only just been initialised, so the request is still unanswered and there is
    // no ticket to launch with.
    EXPECT_FALSE(Review().ShowRateUsDialog());
    EXPECT_TRUE(LogHas("_playReviewInfo is Null"));

    TearDown();
    SetUp();
    Boot();
    // The manager exists once the scene is booted, so the switch can be changed here; after Run()
    // it would be too late to prevent the review manager from being created.
    Review().EnableInAppReview = false;  // before the loading screen initialises the facade
    Run(1);
    EXPECT_FALSE(Review()._reviewManager.has_value());
    EXPECT_FALSE(Review().ShowRateUsDialog());
    EXPECT_TRUE(LogHas("Cannot Show inApp Review its Disabled."));

    TearDown();
    SetUp();
    Steer().reviewRequestError = sdk::StoreReview::ErrorCode::ErrorRequestingFlow;
    Boot();
    Run(1);
    EXPECT_TRUE(LogHas("inAppReviewDialog Error While Loading.: ErrorRequestingFlow"));
    EXPECT_FALSE(Review().ShowRateUsDialog());
}

TEST_F(ReviewUpdateTest, FailedLaunchIsReportedAndUsesTheTicketUp) {
    Steer().reviewLaunchError = sdk::StoreReview::ErrorCode::ErrorLaunchingFlow;
    BootToFirstScene();
    Run(0.5);
    EXPECT_TRUE(Review().ShowRateUsDialog());
    Run(0.5);
    EXPECT_TRUE(LogHas("inAppReviewDialog Error While Showing..: ErrorLaunchingFlow"));
    EXPECT_EQ(Events("inAppReviewDialogFailed"), 1);
    EXPECT_EQ(Events("inAppReviewDialogShown"), 0);
    // Only a sheet that was really shown leaves app-open ads waiting for the timer; after a failed
    // launch they are not paused.
    EXPECT_FALSE(K().isOpenAdsPaused());
    EXPECT_FALSE(Review().ShowRateUsDialog());
}

TEST_F(ReviewUpdateTest, RatingDialogPaths) {
    struct Case {
        const char* star;  // null: "Not Now" without a rating
        const char* verdict;
        int sheets;
    };
    // The line between bad and good lies between 3 and 4 stars, and only a good rating leads to
    // the store's sheet.
    for (Case c : {Case{"rateStar_3", "BadRatingGiven", 0}, Case{"rateStar_4", "GoodRatingGiven", 1},
                   Case{"rateStar_5", "GoodRatingGiven", 1}, Case{nullptr, nullptr, 0}}) {
        SCOPED_TRACE(c.star ? c.star : "Not Now");
        TearDown();
        SetUp();
        BootToFirstScene();
        Run(0.5);
        K().RateUsDialog->SetActive(true);
        EXPECT_EQ(TextOf("NotNowButtonTxt"), "Not Now");
        if (c.star) {
            Click(c.star);
            // "rateStar_" has nine characters, so index 9 is the digit: for "rateStar_4", '4' -
            // '0' gives 4, and stars 1 to 4 must be filled.
            const int stars = c.star[9] - '0';
            for (int i = 1; i <= 5; ++i)
                EXPECT_EQ(Active("filledStar_" + std::to_string(i)), i <= stars) << "filled star " << i;
            EXPECT_EQ(TextOf("NotNowButtonTxt"), "Submit");
        }
        // The same button submits or declines, depending on whether a star was chosen, as its
        // label shows.
        Click("NotNowBtn");
        EXPECT_FALSE(Active("RateUsDialog"));
        // The store's sheet follows the tap with a delay, so the counts below need this time to
        // settle.
        Run(0.5);
        EXPECT_EQ(Events("UserRatedInGame"), c.star ? 1 : 0);
        EXPECT_EQ(StoredInt("userhasreviewed"), c.star ? 1 : -1);
        if (c.verdict) {
            EXPECT_EQ(Events(c.verdict), 1);
        }
        EXPECT_EQ(Events("GoodRatingGiven") + Events("BadRatingGiven"), c.star ? 1 : 0);
        EXPECT_EQ(sdk::StoreReview::SheetsShown(), c.sheets);
    }
}

// The rating's tap and the store's sheet are a frame apart: the facade acts on the request in the
// frame after it was made, not in the frame of the tap.
TEST_F(ReviewUpdateTest, AGoodRatingAsksForTheStoreSheetInTheNextFrame) {
    BootToFirstScene();
    Run(0.5);
    K().RateUsDialog->SetActive(true);
    Click("rateStar_5");
    Click("NotNowBtn");
    // Has to be checked before the next frame runs, since that frame writes the line.
    EXPECT_FALSE(LogHas("inAppReviewDialog: Tyring to launch Review Dialog.")) << "in the frame of the tap";
    Frames(1);
    EXPECT_TRUE(LogHas("inAppReviewDialog: Tyring to launch Review Dialog."));
}

TEST_F(ReviewUpdateTest, ShownAgainTheDialogStartsAfresh) {
    BootToFirstScene();
    K().RateUsDialog->SetActive(true);
    Click("rateStar_2");
    // Closed without submitting, so the two stars chosen above must not carry over to the next
    // showing.
    K().RateUsDialog->SetActive(false);
    K().RateUsDialog->SetActive(true);
    EXPECT_EQ(TextOf("NotNowButtonTxt"), "Not Now");
    EXPECT_FALSE(Active("filledStar_1"));
    // With the choice forgotten, this click declines, so no rating event may follow.
    Click("NotNowBtn");
    EXPECT_EQ(Events("UserRatedInGame"), 0);
}

TEST_F(ReviewUpdateTest, UpdateCheckRunsItsStepsInOrder) {
    struct Case {
        const char* name;
        bool available;
        sdk::AppUpdate::ErrorCode infoError;
        // The number of lines also steers the checks below: a single line marks the case in which
        // the check itself fails and no update is started.
        std::vector<std::string> lines;  // in this order
        int restarts;
    };
    // The text ends with a space and the days follow it. Without a staleness value nothing is
    // inserted, which leaves two spaces before "and" in the first case.
    const std::string checked = "App Update Check is Successful.Starting Update Logic with Staneless Days: ";
    // The update is started even when none is available; it then finishes with an error and
    // without a restart. Only a failed check prevents the start.
    for (const Case& c : {Case{"no update",
                               false,
                               sdk::AppUpdate::ErrorCode::NoError,
                               {checked + " and Priroty: 0", "App Update Started.", "App Update Finished.",
                                "Update Failed with Error: ErrorDownloadNotPresent"},
                               0},
                          Case{"an update",
                               true,
                               sdk::AppUpdate::ErrorCode::NoError,
                               {checked + "3 and Priroty: 2", "App Update Started.", "App Update Finished."},
                               1},
                          Case{"check fails",
                               false,
                               sdk::AppUpdate::ErrorCode::ErrorApiNotAvailable,
                               {"App Update Check Failed with Error: ErrorApiNotAvailable"},
                               0}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Steer().updateAvailable = c.available;
        Steer().updateStalenessDays = c.available ? std::optional<int>(3) : std::nullopt;
        Steer().updatePriority = c.available ? 2 : 0;
        Steer().updateInfoError = c.infoError;
        BootToFirstScene();
        // Lines from the boot are dropped so that the positions compared below come from the
        // update check alone.
        engine::Log::Clear();
        K().startCheckingForAnUpdate();
        // Short enough to look at the pause while the update is still under way; the longer run
        // further down lets it finish.
        Run(0.2);
        if (c.lines.size() > 1) {
            EXPECT_TRUE(K().isOpenAdsPaused()) << "paused while the update downloads";
        }
        Run(2);
        int previous = -1;
        for (const std::string& line : c.lines) {
            const int at = LogIndex("Kestrova: " + line);
            // LogIndex gives -1 for a missing line, which is never greater than the previous
            // position, so this one check covers both presence and order.
            EXPECT_GT(at, previous) << line;
            previous = at;
        }
        EXPECT_EQ(sdk::AppUpdate::Restarts(), c.restarts);
        if (c.lines.size() == 1) {
            EXPECT_EQ(LogIndex("App Update Started."), -1);
        }
        if (c.restarts) {
            EXPECT_EQ(LogIndex("Update Failed with Error"), -1);
        }
    }
}

}  // namespace
