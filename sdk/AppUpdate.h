#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

// Stand-in of the store's flexible in-app update: update information (or an error), starting the
// update (a request the caller polls once per frame until it is done), and completing it, which
// either answers an error or has the store install the update and restart the app ("restart": the
// restart handler runs and the completion never answers). Outcomes: Steering::updateInfoError,
// updateAvailable, updateStalenessDays, updatePriority, updateDownloadDuration, updateCompleteError.
class AppUpdate {
  public:
    enum class ErrorCode {
        NoError,
        ErrorUnknown,
        ErrorApiNotAvailable,
        ErrorInvalidRequest,
        ErrorUpdateUnavailable,
        ErrorDownloadNotPresent,
        ErrorPlayStoreNotFound,
    };
    enum class Availability { Unknown, UpdateNotAvailable, UpdateAvailable };
    struct Info {
        Availability availability = Availability::UpdateNotAvailable;
        std::optional<int> clientVersionStalenessDays;
        int updatePriority = 0;
    };
    struct Options {
        bool flexible = true;
        bool allowAssetPackDeletion = false;
    };
    struct Request {
        bool done = false;
        ErrorCode error = ErrorCode::NoError;
        bool IsDone() const { return done; }
    };

    static void GetAppUpdateInfo(std::function<void(const std::optional<Info>& info, ErrorCode error)> done);
    // Done after the download (Steering::updateDownloadDuration), or in the next step with
    // ErrorUpdateUnavailable when the information offered no update.
    static std::shared_ptr<const Request> StartUpdate(const Info& info, const Options& options);
    static void CompleteUpdate(std::function<void(ErrorCode error)> onError);

    // What a restart does (front ends may relaunch); default: a log line. Wiring, kept across resets.
    static void SetRestartHandler(std::function<void()> handler);
    // Completions that installed the update (the app restarted).
    static int Restarts();
    // Requests for update information, and update starts, for tests.
    static int UpdateChecks();
    static int UpdatesStarted();
    static bool UpdateDownloaded();

    static std::string ErrorName(ErrorCode error);  // "NoError", "ErrorUnknown"...
    static std::optional<ErrorCode> ErrorFromName(const std::string& name);
};

}  // namespace sdk
