/*
 * Prepares and launches the store's in-app review sheet. Loading asks the store for a ticket and
 * keeps it in _playReviewInfo; a later show request spends that ticket, so loading has to finish
 * before a show can start. Both store calls answer through a callback, and a sequence looks at the
 * shared answer frame by frame, so the game keeps running meanwhile.
 */
#include "game/services/GooglePlayReviewManager.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/ScriptMethods.h"
#include "engine/World.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"

namespace lotbreak {

// The registered reference is tried first. Otherwise the world's objects are searched, and the hit
// is stored so that later calls skip the walk. The result is null when no live object carries the
// component.
GooglePlayReviewManager* GooglePlayReviewManager::InstanceHandle::get() const {
    if (auto* registered = _Instance.get()) return registered;
    for (engine::GameObject* g : engine::World::Objects()) {
        if (g->isDestroyed()) continue;
        if (auto* found = g->GetComponent<GooglePlayReviewManager>()) {
            _Instance = found;
            return found;
        }
    }
    return nullptr;
}

void GooglePlayReviewManager::Awake() {
    engine::World::KeepFirst(_Instance, this);
}

void GooglePlayReviewManager::OnDestroy() {
    // The check keeps a duplicate's destruction from unregistering the manager that was kept.
    if (_Instance.get() == this) _Instance = nullptr;
}

void GooglePlayReviewManager::loadData() {
    if (!EnableInAppReview) return;
    StartSequence(loadAppReviewDialog());
}

engine::Seq GooglePlayReviewManager::loadAppReviewDialog() {
    _reviewManager.emplace();
    struct Answer {
        bool done = false;
        std::optional<sdk::StoreReview::Ticket> ticket;
        sdk::StoreReview::ErrorCode error = sdk::StoreReview::ErrorCode::NoError;
    };
    // The callback holds its own share of the answer, so a late reply still has valid memory to
    // write to if this sequence is already gone.
    auto answer = std::make_shared<Answer>();
    sdk::StoreReview::RequestReviewFlow([answer](const auto& ticket, sdk::StoreReview::ErrorCode error) {
        *answer = {true, ticket, error};
    });
    while (!answer->done) co_await engine::NextFrame();
    // A reply without a ticket counts as a failure even when the code is NoError; _playReviewInfo
    // then stays as it was.
    if (answer->error != sdk::StoreReview::ErrorCode::NoError || !answer->ticket) {
        log("inAppReviewDialog Error While Loading.: " + sdk::StoreReview::ErrorName(answer->error));
        co_return;
    }
    _playReviewInfo = answer->ticket;
}

bool GooglePlayReviewManager::ShowRateUsDialog() {
    if (!EnableInAppReview) {
        log("Cannot Show inApp Review its Disabled.");
        return false;
    }
    if (!_reviewManager || !_playReviewInfo) {
        log("inAppReviewDialog: Review Manager is Null or _playReviewInfo is Null because it has Failed or "
            "Shown once.");
        return false;
    }
    StartSequence(showInAppReview());
    return true;
}

engine::Seq GooglePlayReviewManager::showInAppReview() {
    // This method can be started without ShowRateUsDialog's checks, and dereferencing an empty
    // ticket below would be undefined.
    if (!_playReviewInfo) co_return;
    log("inAppReviewDialog: Tyring to launch Review Dialog.");
    struct Answer {
        bool done = false;
        sdk::StoreReview::ErrorCode error = sdk::StoreReview::ErrorCode::NoError;
    };
    auto answer = std::make_shared<Answer>();
    sdk::StoreReview::LaunchReviewFlow(*_playReviewInfo, [answer](sdk::StoreReview::ErrorCode error) {
        *answer = {true, error};
    });
    while (!answer->done) co_await engine::NextFrame();
    // The ticket is dropped before the error is examined, so a failed launch uses it up too, and
    // another showing needs loadData again.
    _playReviewInfo.reset();
    if (answer->error != sdk::StoreReview::ErrorCode::NoError) {
        log("inAppReviewDialog Error While Showing..: " + sdk::StoreReview::ErrorName(answer->error));
        FirebaseManager::Instance->logEvent("inAppReviewDialogFailed");
        co_return;
    }
    log("inAppReviewDialog Showing");
    // Coming back from the store's sheet must not bring an app-open ad for a while.
    if (auto* services = Kestrova::Instance.get()) {
        // The first call raises the pause flag and the second starts the wait that lowers it, so
        // both are needed, in this order.
        services->pauseOpenAdsTemporarily();
        services->enableOpenAdsWhichWereTemporarilyPaused();
    }
    FirebaseManager::Instance->logEvent("inAppReviewDialogShown");
}

void GooglePlayReviewManager::log(const std::string& msg) {
    Kestrova::log(msg);
}

void GooglePlayReviewManager::Fields(engine::FieldVisitor& v) {
    v.Field("EnableInAppReview", EnableInAppReview);
}

void GooglePlayReviewManager::Methods(engine::MethodVisitor& v) {
    v.Method("loadData", [this] { loadData(); });
    v.Method("ShowRateUsDialog", [this] { ShowRateUsDialog(); });
}

void GooglePlayReviewManager::Reset() {
    _Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(GooglePlayReviewManager);
static const engine::ScriptMethods reviewManagerMethods(
    "GooglePlayReviewManager", [](engine::ScriptMethods::Table& t) {
        t.Add("loadData", &GooglePlayReviewManager::loadData);
        t.Add("ShowRateUsDialog", &GooglePlayReviewManager::ShowRateUsDialog);
    });
static engine::StaticReset reviewManagerReset("GooglePlayReviewManager", &GooglePlayReviewManager::Reset);

}  // namespace lotbreak
