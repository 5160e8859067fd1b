#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "sdk/AdKinds.h"
#include "sdk/AppUpdate.h"
#include "sdk/Consent.h"
#include "sdk/FirebaseApp.h"
#include "sdk/StoreReview.h"

namespace sdk {

// How the outside world behaves: what a test, the runner (`ads`, `consent`, `net`, `remote`) or the
// window's options steer. The stand-ins read it when work starts (a load decides fill at request
// time). It belongs to the outside world, so a relaunch keeps it (see StandIns); Reset() restores
// these defaults, which engine::ResetProcessState() does too.
struct Steering {
    // Ads, both networks.
    bool fill = true;                         // off: every load answers "no fill"
    std::map<AdFormat, bool> fillByFormat;    // per-format exceptions to `fill`
    bool reward = true;                       // off: rewarded ads close without the reward
    bool rewardAfterClose = false;            // on: the reward event comes just after the close
    double initDuration = 0.1;                // ad-network start
    double loadDuration = 0.3;                // every ad load, banners included
    double showDuration = 0.5;                // how long a full-screen ad plays
    bool autoCloseAds = true;                 // runner: closes after showDuration; window: the player
    double clickAwayDuration = 1.0;           // time spent away from the app after an ad click
    std::string loadError;                    // non-empty: every load fails with this message
    std::string showError;                    // non-empty: every show fails with this message
    double revenueUsd = 0.001;                // paid value of one impression
    std::string maxNetworkName = "AppLovin";  // network a MAX ad reports as its source
    bool online = true;  // off: loads, fetches and consent requests fail (as does the platform's `net off`)

    // Consent service.
    Consent::Status consentStatus = Consent::Status::Obtained;  // answer of an information request
    bool consentError = false;                                  // the request answers an error instead
    Consent::FormOutcome consentForm = Consent::FormOutcome::Obtained;
    double answerDuration = 0.1;  // consent, dependency check, review and update answers
    double formDuration = 0.3;    // consent form on screen

    // Firebase.
    DependencyStatus dependencies = DependencyStatus::Available;
    double fetchDuration = 0.3;
    std::string remoteFile;                              // empty: content/remote.json
    std::map<std::string, nlohmann::json> remoteValues;  // on top of the file (`remote KEY = VALUE`)
    std::string messagingToken = "stand-in-messaging-token";

    // Store review and update.
    StoreReview::ErrorCode reviewRequestError = StoreReview::ErrorCode::NoError;
    StoreReview::ErrorCode reviewLaunchError = StoreReview::ErrorCode::NoError;
    AppUpdate::ErrorCode updateInfoError = AppUpdate::ErrorCode::NoError;
    bool updateAvailable = false;
    std::optional<int> updateStalenessDays;
    int updatePriority = 0;
    double updateDownloadDuration = 1.0;
    AppUpdate::ErrorCode updateCompleteError = AppUpdate::ErrorCode::NoError;  // NoError: app restarts

    static Steering& Current();
    static void Reset();

    bool FillFor(AdFormat format) const;
    // `online` and the platform's network reachability together.
    bool Online() const;
    // What the remote-config server serves now: the file's object, with remoteValues on top. A bad
    // file is reported in the log and serves nothing.
    nlohmann::json ServedRemoteValues() const;
    std::string RemoteFilePath() const;
};

}  // namespace sdk
