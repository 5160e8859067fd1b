/*
 * Runs Firebase start-up as a chain of callbacks and sends analytics according to how far that
 * chain got. InitializeFirebase counts the session; OnDependencies then builds defaults from one
 * table of keys, hands them to the library and normally fetches, activates and ends in
 * FetchComplete, which walks the same table to write the game's fields. A failed dependency check
 * leaves _FirebaseOkToUse false, so the getters return the caller's fallback and Firebase events
 * are dropped. Custom callbacks must be set before the step that uses them. The level stored by
 * logLevelProgression is attached to later ad events.
 */
#include "game/services/FirebaseManager.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <variant>
#include <vector>

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/SettingsStore.h"
#include "game/levelflow/LevelSequenceManager.h"
#include "game/playerdata/RangeCheck.h"
#include "game/playerdata/UserData.h"
#include "game/services/Kestrova.h"
#include "game/services/Kestrova_AppsFlyer.h"
#include "game/services/Kestrova_ByteBrew.h"
#include "game/services/ReflectedField.h"
#include "game/services/ads/AdmobOpenAds.h"
#include "game/services/ads/MaxOpenAds.h"
#include "sdk/AppSettings.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/FirebaseApp.h"

namespace lotbreak {
namespace {

using Config = sdk::FirebaseRemoteConfig;
using Param = sdk::AnalyticsParameter;

// Twelve hours, 43,200 seconds: the cache age handed to FetchAsync.
constexpr double kCacheExpirationSeconds = 12 * 60 * 60;
constexpr const char* kSessionKey = "SDKsessionNumber";
constexpr const char* kDisabledMessage = "Firebase Custom Logs are Disabled. No Custom event will be logged.";
constexpr const char* kNotReadyMessage = "Firebase is not Ready to use for Analytics.";
constexpr const char* kIssuesMessage = "Firebase has issues cannot log Event.";
constexpr const char* kNotAvailable = "N.A";

// The pointer is a function-local static, so it exists before first use whatever the order of
// static initialisation. Reset empties it and the next Instance access fills it again.
std::unique_ptr<FirebaseManager>& Holder() {
    static std::unique_ptr<FirebaseManager> holder;
    return holder;
}

// Looked up afresh on each call and possibly null, which is why callers test the result before
// using it.
Kestrova* Facade() {
    return Kestrova::Instance.get();
}

void Log(const std::string& msg) {
    Kestrova::log(msg);
}

std::string BoolText(bool v) {
    return v ? "True" : "False";
}

// A default stream prints six significant digits and drops trailing zeros: 7.0 gives "7" and
// 0.1234567 gives "0.123457".
std::string NumberText(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// One remote-configuration key: its built-in default and the field it writes.
struct RemoteKey {
    std::string key;
    // Selects the writer ApplyRemoteValues may call. Bool and Long leave the other writer null,
    // and calling a null std::function throws.
    bool isBool;
    // A function rather than a value, so that a default taken from a live field is read when
    // BuildDefaults runs, not when the table is built.
    std::function<Config::DefaultValue()> defaultValue;
    std::function<void(int64_t)> writeLong;  // integer keys
    std::function<void(bool)> writeBool;     // boolean keys
};

RemoteKey Bool(std::string key, std::function<bool()> def, std::function<void(bool)> write) {
    return {std::move(key), true, [def] { return Config::DefaultValue(def()); }, nullptr, std::move(write)};
}

RemoteKey Long(std::string key, std::function<int64_t()> def, std::function<void(int64_t)> write) {
    return {std::move(key), false, [def] { return Config::DefaultValue(def()); }, std::move(write), nullptr};
}

// A facade switch: the default is a constant, or (withCurrent) the field's value at registration.
RemoteKey FacadeBool(std::string key, bool Kestrova::*field, std::optional<bool> constant) {
    return Bool(
        std::move(key),
        [field, constant] {
            // With nullopt the facade's present setting becomes the default, or true when there is
            // no facade. SDKEnableLogs uses this, so without a remote value its configured setting
            // stands.
            if (constant) return *constant;
            return Facade() ? Facade()->*field : true;
        },
        [field](bool v) {
            // The facade is resolved at write time, so the table holds no pointer to it; without a
            // facade the value is dropped.
            if (Facade()) Facade()->*field = v;
        });
}

// A remote value that is compared with level numbers or added to them: kept within the level range.
int LevelValue(const std::string& key, int64_t v) {
    // The upper bound is one past the last level index, so a rule can still name a level beyond
    // the end. The clamp is done on 64 bits before narrowing, so a huge remote number cannot wrap
    // into a plausible level.
    return RangeCheck::Clamp("Remote value \"" + key + "\"", v, 0, UserData::maxLevelIndex + 1);
}

RemoteKey LevelRule(std::string key, int& field, int def) {
    // Capturing the reference parameter by reference binds to the caller's field, not to the
    // parameter. The table lives as long as the program, so the field passed in must be a static
    // one.
    return Long(
        key, [def] { return int64_t{def}; }, [key, &field](int64_t v) { field = LevelValue(key, v); });
}

// Writes a remote value into a class reached by name; a missing class, object or field is a fault
// of the build or the scene, so it is reported rather than the value dropped silently.
void WriteNamed(const std::string& key, const std::string& type, const std::string& field,
                const engine::Json& value) {
    if (ReflectedField::Write(type, field, value)) return;
    engine::Log::Warning("Remote value \"" + key + "\" not applied: " + type + "." + field +
                         " is missing or does not take it");
}

// A field of a class this layer reaches by name (board, menu, review manager).
RemoteKey ReflectedBool(std::string key, std::string type, std::string field, bool fallback) {
    // The class's current value is the default; the fallback serves only when the field cannot be
    // read or is not a boolean.
    return Bool(
        key,
        [type, field, fallback] {
            auto v = ReflectedField::Read(type, field);
            return v && v->is_boolean() ? v->get<bool>() : fallback;
        },
        [key, type, field](bool v) { WriteNamed(key, type, field, v); });
}

// Unlike ReflectedBool, the default is the constant given here and the class's current value is
// not consulted.
RemoteKey ReflectedLong(std::string key, std::string type, std::string field, int64_t def) {
    return Long(
        key, [def] { return def; },
        [key, type, field](int64_t v) { WriteNamed(key, type, field, static_cast<int32_t>(v)); });
}

// As ReflectedLong, for a value compared with level numbers.
RemoteKey ReflectedLevelValue(std::string key, std::string type, std::string field, int64_t def) {
    // The clamp runs before the write by name, so the target class receives a number within the
    // level range.
    return Long(
        key, [def] { return def; },
        [key, type, field](int64_t v) { WriteNamed(key, type, field, LevelValue(key, v)); });
}

// Every key, in the order the values are read after activation.
const std::vector<RemoteKey>& RemoteKeys() {
    using L = LevelSequenceManager;
    // Built once, on the first call, and shared by BuildDefaults and ApplyRemoteValues, so a key
    // added here is both registered and applied. The entries look up the facade and the manager
    // when they run, which keeps the table valid after Reset.
    static const std::vector<RemoteKey> keys = {
        FacadeBool("SDKEnableLogs", &Kestrova::EnableLogs, std::nullopt),
        FacadeBool("SDKDoubleBannerAds", &Kestrova::DoubleBannerAds, false),
        FacadeBool("SDKEnableOpenAds", &Kestrova::EnableOpenAds, true),
        FacadeBool("SDKMultipleOpenAds", &Kestrova::ShowMultipleOpenAds, false),
        FacadeBool("SDKEnableQualityControl", &Kestrova::EnableQualityControl, false),
        Long(
            "SDK_adTimerInter", [] { return int64_t{0}; },
            [](int64_t v) {
                // FetchComplete subtracts this interval from lastAdShownTime, so it must be
                // written before that step.
                if (Facade()) Facade()->adTimerInter = static_cast<int32_t>(v);
            }),
        FacadeBool("SDKisBannerAdaptive", &Kestrova::isBannerAdaptive, true),
        FacadeBool("SDKEnableFirebaseLogs", &Kestrova::enableFirebaseLogs, true),
        Long(
            "SDKmaxWaitToShowOpenAd", [] { return int64_t{7}; },
            [](int64_t v) {
                // Remote configuration delivers a whole number and the field is a float: the
                // default 7 is stored as 7.0.
                if (Facade()) Facade()->maxWaitToShowOpenAd = static_cast<float>(v);
            }),
        Long(
            "UserReviewLevelNo", [] { return int64_t{5}; },
            [](int64_t v) {
                if (Facade()) Facade()->UserReviewLevelNo = LevelValue("UserReviewLevelNo", v);
            }),
        FacadeBool("SDKisBannerAdmob", &Kestrova::isBannerAdmob, false),
        FacadeBool("SDKisOpenAdsAdmob", &Kestrova::isOpenAdsAdmob, false),
        FacadeBool("SDKTestMode", &Kestrova::isTestModeEnabled, false),
        FacadeBool("SDKEnableNoInternetCheck", &Kestrova::EnableNoInternetCheck, false),
        Long(
            "SDKSessionNumberToShowOpenAdFrom", [] { return int64_t{0}; },
            [](int64_t v) {
                // Threshold for shouldShowOpenAdsBasedOnSessionNo. The default 0 lets every
                // session pass, since the counted number starts at 1.
                FirebaseManager::Instance->SDKSessionNumberToShowOpenAdFrom = static_cast<int32_t>(v);
            }),
        FacadeBool("SDKareIntertitialsAdmob", &Kestrova::areIntertitialsAdmob, false),
        FacadeBool("SDKareRewardedAdmob", &Kestrova::areRewardedAdmob, false),
        ReflectedBool("SDKEnableInAppReview", "GooglePlayReviewManager", "EnableInAppReview", false),
        FacadeBool("isRVInterAdmob", &Kestrova::isRVInterAdmob, false),
        FacadeBool("isBannerCollapseable", &Kestrova::isBannerCollapseable, false),
        Bool(
            "LogAdRequests", [] { return FirebaseManager::Instance->logAdRequests; },
            [](bool v) { FirebaseManager::Instance->logAdRequests = v; }),
        Bool(
            "LogBannerAdData", [] { return FirebaseManager::Instance->logBannerAdData; },
            [](bool v) { FirebaseManager::Instance->logBannerAdData = v; }),
        LevelRule("dailyQuestStartLevelIndex", L::dailyQuestStartLevelIndex, 10),
        LevelRule("firstAdShowAtLevel", L::firstAdShowAtLevel, 5),
        LevelRule("levelAdShowGap", L::levelAdShowGap, 2),
        LevelRule("bossLevelStart", L::bossLevelStart, 11),
        LevelRule("bossLevelGap", L::bossLevelGap, 6),
        LevelRule("giftLevelStart", L::giftLevelStart, 14),
        LevelRule("giftLevelGap", L::giftLevelGap, 12),
        LevelRule("trophyLeagueLevelStart", L::trophyLeagueLevelStart, 14),
        LevelRule("rateUsShowLevel", L::rateUsShowLevel, 7),
        LevelRule("trophyMultiplierButtonShowLevel", L::trophyMultiplierButtonShowLevel, 19),
        LevelRule("freepackShowLevel", L::freepackShowLevel, 8),
        LevelRule("levelRacePanelLevelStart", L::levelRacePanelLevelStart, 5),
        LevelRule("levelRacePanelLevelGap", L::levelRacePanelLevelGap, 5),
        LevelRule("trophyLeaguePanelStart", L::trophyLeaguePanelStart, 13),
        Bool(
            "levelFailOnCollision", [] { return false; },
            [](bool v) { WriteNamed("levelFailOnCollision", "Vehicle", "levelFailOnCollision", v); }),
        ReflectedLong("numOfCollisions_easy", "Vehicle", "numOfCollisions_easy", 5),
        ReflectedLong("numOfCollisions_hard", "Vehicle", "numOfCollisions_hard", 3),
        ReflectedLevelValue("easyCollisionLevelLimit", "Vehicle", "easyCollisionLevelLimit", 20),
        ReflectedBool("canShowLowMemoryDialogue", "MemoryMonitor", "canShowLowMemoryDialogue", true),
        ReflectedBool("canForceQuitOnLowMemory", "MemoryMonitor", "canForceQuitOnLowMemory", true),
        // Registered as the number 300; read through a 32-bit integer into a float field.
        Long(
            "minimumAvailableRam", [] { return int64_t{300}; },
            [](int64_t v) {
                // The cast to float makes the value reach the reflected field as a floating-point
                // number: 300 is written as 300.0.
                WriteNamed("minimumAvailableRam", "MemoryMonitor", "minimumAvailableRam",
                           static_cast<float>(static_cast<int32_t>(v)));
            }),
        FacadeBool("SDKEnableForceUpdate", &Kestrova::EnableForceUpdate, false),
    };
    return keys;
}

// Raises the start flag on one open-ad provider only, picked by isOpenAdsAdmob. If AdMob is picked
// but has no instance, nothing is raised and MAX is not tried instead. After a fetch this has to
// follow ApplyRemoteValues, because the choice of provider is itself a remote value.
void RaiseOpenAdStartFlag() {
    Kestrova* k = Facade();
    if (!k) return;
    if (k->isOpenAdsAdmob) {
        if (auto* a = AdmobOpenAds::Instance.get()) a->CallFromFirebase_StartOpenAdFuntionality = true;
    } else if (auto* m = MaxOpenAds::Instance.get()) {
        m->CallFromFirebase_StartOpenAdFuntionality = true;
    }
}

// The call is made for its effect; whatever it returns is ignored.
void RunInternetCheck() {
    if (Kestrova* k = Facade()) k->isInternetAvailable();
}

// The names must be listed in enumerator order, since the enum's value is used as the index:
// LevelSkip is 3 and picks the fourth entry. A value past the list gives "Unknown", and so does a
// negative one, which becomes very large as a size_t.
template <class E>
std::string EnumName(E v, std::initializer_list<const char*> names) {
    const auto i = static_cast<size_t>(v);
    return i < names.size() ? *(names.begin() + i) : "Unknown";
}

}  // namespace

// Creates the manager on demand, so callers need no null check. The pointer is good only until
// Reset.
FirebaseManager* FirebaseManager::InstanceHandle::get() const {
    if (!Holder()) Holder() = std::make_unique<FirebaseManager>();
    return Holder().get();
}

std::string FirebaseManager::Name(LevelType v) {
    return EnumName(
        v, {"Classic", "Boss", "Multiplayer", "Challenge", "MetaGame", "Puzzle", "Mode1", "Mode2", "Mode3"});
}
// These strings double as the event names sent by logLevelProgression, so changing one starts a
// different event in the analytics data.
std::string FirebaseManager::Name(LevelStatus v) {
    return EnumName(v, {"LevelStart", "LevelFailed", "LevelComplete", "LevelSkip"});
}
std::string FirebaseManager::Name(AdFormats v) {
    return EnumName(
        v, {"Banner", "MedRect", "OpenAd", "Interestitial", "RewardedVideo", "RewardedInterestitial"});
}
// Used as event names by logAdmobData and logMaxAdData, whereas the ad format names travel as
// parameter values.
std::string FirebaseManager::Name(AdStatus v) {
    return EnumName(v, {"AdRequest", "AdClick", "AdPaid"});
}
std::string FirebaseManager::Name(LevelFailReason v) {
    return EnumName(v, {"NotApplicable", "OutOfTime", "OutOfMoves", "Collided"});
}

// ---- Start ----

void FirebaseManager::InitializeFirebase() {
    updateSessionNumber();
    // The callback goes through Instance rather than capturing this, so a Reset while the check is
    // pending leaves no dangling pointer.
    sdk::FirebaseApp::CheckAndFixDependenciesAsync(
        [](sdk::DependencyStatus status) { FirebaseManager::Instance->OnDependencies(status); });
}

// Each call counts one session, so it belongs once per run. With nothing stored the in-memory 0 is
// the fallback, giving 1 on the first run; a stored 4 gives 5.
void FirebaseManager::updateSessionNumber() {
    auto& store = engine::SettingsStore::Current();
    // A stored count at the integer limit stays there rather than overflowing.
    SDKsessionNumber = RangeCheck::Clamp(std::string("FirebaseManager: stored \"") + kSessionKey + "\"",
                                         store.GetInt(kSessionKey, SDKsessionNumber), 0, UserData::maxCount) +
                       1;
    store.SetInt(kSessionKey, SDKsessionNumber);
    Log("User Session No is " + std::to_string(SDKsessionNumber));
}

void FirebaseManager::OnDependencies(sdk::DependencyStatus status) {
    if (status != sdk::DependencyStatus::Available) {
        engine::Log::Error("Could not resolve all Firebase dependencies: " +
                           sdk::FirebaseApp::StatusName(status));
        // Clearing the switch tells the rest of the game that no remote values will come. The
        // steps below stand in for the end of FetchComplete, which is not reached on this path, so
        // that ads and the other services still start.
        if (Kestrova* k = Facade()) k->GetValuesFromFirebase = false;
        RaiseOpenAdStartFlag();
        RunInternetCheck();
        Kestrova_ByteBrew::Instance->initByteBrew();
        Kestrova_AppsFlyer::Get().initAppsFlyer(false);
        return;
    }
    // The order matters: the custom function edits the table that BuildDefaults has just filled,
    // and SetDefaultsAsync must receive the edited result.
    BuildDefaults();
    callFirebaseCustomDefaults();
    Config::SetDefaultsAsync(defaults ? *defaults : Config::Defaults{}, [](const sdk::TaskResult&) {
        FirebaseManager& self = *FirebaseManager::Instance.get();
        // Set before the fetch, so getters and events already work while the fetch is running.
        self._FirebaseOkToUse = true;
        Log("Firebase is ready");
        Kestrova* k = Facade();
        // A missing facade counts as wanting the fetch. Only a facade with the switch off stops
        // here, and then ApplyRemoteValues does not run and the fields keep their own values.
        if (k && !k->GetValuesFromFirebase) {
            // Nothing is fetched, so nothing else would let start-up leave the loading scene.
            RaiseOpenAdStartFlag();
            return;
        }
        Config::FetchAsync(kCacheExpirationSeconds, [](const sdk::TaskResult& fetchTask) {
            // The fetch result is carried through to FetchComplete, while the activation's own
            // flag is ignored, so the values are applied whether or not activation reports a
            // change.
            Config::ActivateAsync([fetchTask](bool) { FirebaseManager::Instance->FetchComplete(fetchTask); });
        });
    });
}

// The table is assembled separately and then replaces the old one whole, so a second call drops
// earlier custom edits until callFirebaseCustomDefaults runs again.
void FirebaseManager::BuildDefaults() {
    Config::Defaults table;
    for (const RemoteKey& k : RemoteKeys()) table[k.key] = k.defaultValue();
    defaults = std::move(table);
}

void FirebaseManager::callFirebaseCustomDefaults() {
    // Without a table there is nothing to edit; this is the case when the method is called before
    // BuildDefaults.
    if (!defaults) {
        Log("Firebase Default Set Values Funtion is Null, is this intentional?");
        return;
    }
    // The function gets the table by reference, so it can add keys of its own or override built-in
    // defaults.
    if (customRemoteValuesFuntion) customRemoteValuesFuntion(*defaults);
    Log("Custom Default Values Set.");
}

// Each call replaces both functions, and an empty one switches its step off. The first must be set
// before OnDependencies builds the defaults, the second before FetchComplete.
void FirebaseManager::setFirebaseRemoteValuesGameLogicFN(CustomDefaultsFunction custom,
                                                         std::function<void()> gameLogic) {
    customRemoteValuesFuntion = std::move(custom);
    setGameLogicRemoteValuesFuntion = std::move(gameLogic);
}

// ---- Applying the values ----

void FirebaseManager::FetchComplete(const sdk::TaskResult& fetchTask) {
    // An unfinished fetch applies nothing and starts nothing here apart from the internet check.
    if (!fetchTask.IsCompleted()) {
        RunInternetCheck();
        return;
    }
    // This comes first because the later steps depend on what it writes: the test mode switch, the
    // ad interval, the provider choice and the rewarded interstitial switch. The game's own
    // function follows so that it sees the new values and can still adjust them.
    ApplyRemoteValues();
    if (setGameLogicRemoteValuesFuntion) setGameLogicRemoteValuesFuntion();
    LogFetchSummary();
    Kestrova* k = Facade();
    if (k && k->isTestModeEnabled) ApplyTestModeUnits();
    if (k) {
        // Moves the last ad time back by one interval. With a last time of 100 and an interval of
        // 30 it becomes 70, so a wait of 30 measured from it is already over at 100. An interval
        // of 0 changes nothing.
        k->lastAdShownTime -= k->adTimerInter;
        Log("Setting LAST at Fetch Complete.");
    }
    Kestrova_ByteBrew::Instance->initByteBrew();
    Kestrova_AppsFlyer::Get().initAppsFlyer(true);
    if (k && k->isRVInterAdmob) k->enabelRVInterAds();
    // Raised late so that waiting open ads start with the remote settings and any test unit IDs in
    // place.
    RaiseOpenAdStartFlag();
    RunInternetCheck();
}

void FirebaseManager::ApplyRemoteValues() {
    // Entries are handled independently: one that cannot be read or written does not stop those
    // after it.
    for (const RemoteKey& k : RemoteKeys()) {
        const Config::Value value = Config::GetValue(k.key);
        // A value the library cannot read as the key's type must not stop the rest: the field keeps
        // its value and the fault is reported.
        if (k.isBool) {
            if (auto b = value.AsBool()) {
                k.writeBool(*b);
                // Both successful branches continue, so the warning below is reached only when the
                // value could not be read as the key's type.
                continue;
            }
        } else if (auto l = value.AsLong()) {
            k.writeLong(*l);
            continue;
        }
        engine::Log::Warning("FirebaseManager: remote value of \"" + k.key + "\" is not " +
                             (k.isBool ? "a boolean" : "an integer") + "; the field keeps its value");
    }
}

// Prints the fields rather than the raw remote values, so clamped numbers and changes made by the
// game logic function show up as they will be used.
void FirebaseManager::LogFetchSummary() {
    Kestrova* k = Facade();
    if (!k) return;
    auto review = ReflectedField::Read("GooglePlayReviewManager", "EnableInAppReview");
    // A missing review class or a field that is not boolean is printed as False.
    const bool enableReview = review && review->is_boolean() && review->get<bool>();
    std::string line = "FirebaseFetchData:Complete: EnableLogs:" + BoolText(k->EnableLogs);
    line += " TestMode:" + BoolText(k->isTestModeEnabled);
    line += " MoreBanner: " + BoolText(k->DoubleBannerAds);
    line += " MultipleOpenAds: " + BoolText(k->ShowMultipleOpenAds);
    line += " QC: " + BoolText(k->EnableQualityControl);
    line += " OAds:" + BoolText(k->EnableOpenAds);
    // The labels run together here: with open ads on, an interval of 30 and adaptive banners the
    // text reads "OAds:TrueAdTimer: 30S isBannerAdaptiveTrue". Anything that searches the log has
    // to match that form.
    line += "AdTimer: " + std::to_string(k->adTimerInter);
    line += "S isBannerAdaptive" + BoolText(k->isBannerAdaptive);
    line += " enableFirebaseLogs:" + BoolText(k->enableFirebaseLogs);
    line += " maxWaitToShowOpenAd:" + NumberText(k->maxWaitToShowOpenAd);
    line += " EnableReview:" + BoolText(enableReview);
    line += " UserReviewLevelNo:" + std::to_string(k->UserReviewLevelNo);
    line += " isBannerAdmob:" + BoolText(k->isBannerAdmob);
    line += " areRewardedAdmob:" + BoolText(k->areRewardedAdmob);
    line += " areRVInterAdmob:" + BoolText(k->isRVInterAdmob);
    line += " areIntertitialsAdmob:" + BoolText(k->areIntertitialsAdmob);
    line += " isOpenAdsAdmob:" + BoolText(k->isOpenAdsAdmob);
    line += " ForceUpdate:" + BoolText(k->EnableForceUpdate);
    line += " EnableNoInternetCheck:" + BoolText(k->EnableNoInternetCheck);
    line += " SessionNumberToShowOpenAdFrom:" + std::to_string(SDKSessionNumberToShowOpenAdFrom);
    line += " isBannerCollapseable:" + BoolText(k->isBannerCollapseable);
    line += " logAdRequests:" + BoolText(logAdRequests);
    line += " logBannerAdData:" + BoolText(logBannerAdData);
    Log(line);
}

// Overwrites the facade's AdMob unit IDs with the test ones from the app settings. It requires a
// facade, which FetchComplete checks before calling. Nothing here keeps the replaced IDs.
void FirebaseManager::ApplyTestModeUnits() {
    Kestrova* k = Facade();
    k->AdmobBannerID = sdk::AppSettings::Get("AdmobTestBannerID");
    // Both banner sizes share one test unit.
    k->AdmobBigBannerID = sdk::AppSettings::Get("AdmobTestBannerID");
    k->AdmobOpenAdID = sdk::AppSettings::Get("AdmobTestOpenAdID");
    k->AdmobInterID = sdk::AppSettings::Get("AdmobTestInterID");
    k->AdmobRVideoID = sdk::AppSettings::Get("AdmobTestRVideoID");
    k->AdmobRVInterID = sdk::AppSettings::Get("AdmobTestRVInterID");
}

// The limit is inclusive: with a threshold of 3, sessions 1 and 2 are refused and session 3
// passes. Until the remote values are applied the threshold is 0 unless set elsewhere, so an
// earlier call returns true.
bool FirebaseManager::shouldShowOpenAdsBasedOnSessionNo() {
    if (SDKsessionNumber >= SDKSessionNumberToShowOpenAdFrom) {
        Log("Session Check Matched for OpenAds. Should Show OpenAds.");
        return true;
    }
    Log("OpenAds are Disabled because of Session Numbers.");
    return false;
}

// ---- Getters ----

int64_t FirebaseManager::getRemoteLong(const std::string& key, int64_t DefaultValue) {
    int64_t value = DefaultValue;
    // The caller's default covers two cases: Firebase not ready yet, and a value that cannot be
    // read as an integer. The log line shows the number actually returned.
    if (_FirebaseOkToUse) value = Config::GetValue(key).AsLong().value_or(DefaultValue);
    Log("Getting Remote Value for Key: " + key + " Value:" + std::to_string(value));
    return value;
}

bool FirebaseManager::getRemoteValuebool(const std::string& key, bool DefaultValue) {
    bool value = DefaultValue;
    // Same fallback rule as getRemoteLong, with the value read as a boolean.
    if (_FirebaseOkToUse) value = Config::GetValue(key).AsBool().value_or(DefaultValue);
    Log("Getting Remote Value for Key: " + key + " Value:" + BoolText(value));
    return value;
}

double FirebaseManager::getValueDouble(const std::string& key, double DefaultValue) {
    Log("Getting Remote Value for Key: " + key + " Value:" + NumberText(DefaultValue));
    if (!_FirebaseOkToUse) return DefaultValue;
    // Text that does not parse as a number yields the caller's default, as in the integer and
    // boolean getters.
    return Config::GetValue(key).AsDouble().value_or(DefaultValue);
}

std::string FirebaseManager::getValueString(const std::string& key, const std::string& DefaultValue) {
    Log("Getting Remote Value for Key: " + key + " Value:" + DefaultValue);
    if (!_FirebaseOkToUse) return DefaultValue;
    // AsString has no unreadable case to fall back from, so DefaultValue is returned only while
    // Firebase is not ready.
    return Config::GetValue(key).AsString();
}

// ---- Analytics ----

bool FirebaseManager::CustomLogsDisabled() {
    Kestrova* k = Facade();
    if (!k || k->enableFirebaseLogs) return false;
    Log(kDisabledMessage);
    return true;
}

void FirebaseManager::logEvent(const std::string& eventName) {
    // ByteBrew receives the event before either Firebase check, so neither the log switch nor an
    // unready Firebase holds it back.
    Kestrova_ByteBrew::Instance->logSimpleEvent(eventName);
    if (CustomLogsDisabled()) return;
    // Events that arrive before Firebase is ready are dropped, not queued for later.
    if (!_FirebaseOkToUse) {
        Log(kNotReadyMessage);
        return;
    }
    sdk::FirebaseAnalytics::LogEvent(eventName);
    Log("FBEvent Loged: " + eventName);
}

void FirebaseManager::logEventWithStringValueParameter(const std::string& eventName,
                                                       const std::optional<std::string>& parameterName,
                                                       const std::string& parameterValue) {
    // ByteBrew takes a plain string, so a missing parameter name is passed on as an empty one.
    Kestrova_ByteBrew::Instance->logParametierizedEvent(eventName, parameterName.value_or(""),
                                                        parameterValue);
    if (CustomLogsDisabled()) return;
    if (!_FirebaseOkToUse) {
        Log(kNotReadyMessage);
        return;
    }
    // The event still counts without a usable parameter: a missing name or an empty value sends
    // the bare event.
    if (!parameterName || parameterValue.empty()) {
        sdk::FirebaseAnalytics::LogEvent(eventName);
        return;
    }
    sdk::FirebaseAnalytics::LogEvent(eventName, {Param(*parameterName, parameterValue)});
    Log("FBEvent Loged Parameterized: " + eventName + " " + *parameterName + " " + parameterValue);
}

void FirebaseManager::logEventWithIntValueParameter(const std::string& eventName,
                                                    const std::optional<std::string>& parameterName,
                                                    int32_t parameterValue) {
    if (CustomLogsDisabled()) return;
    if (!_FirebaseOkToUse) {
        Log(kNotReadyMessage);
        return;
    }
    // Only a missing name drops the parameter. A value of 0 is still sent, unlike an empty text in
    // the string version.
    if (!parameterName) {
        sdk::FirebaseAnalytics::LogEvent(eventName);
        return;
    }
    sdk::FirebaseAnalytics::LogEvent(eventName, {Param(*parameterName, parameterValue)});
    Log("FBEvent Loged Parameterized: " + eventName + " " + *parameterName + " " +
        std::to_string(parameterValue));
}

void FirebaseManager::logLevelProgression(LevelStatus levelStatus, LevelType levelType, int LevelNumber,
                                          LevelFailReason levelFailReason) {
    Log("ProgressionEvent::" + Name(levelStatus) + ":" + Name(levelType) + ":" + std::to_string(LevelNumber) +
        ": " + Name(levelFailReason));
    // Stored before the checks below, so ad events carry the right level even if this progression
    // event is not sent. Until the first call they report level -1 and type "Default".
    currentLevelNumber = LevelNumber;
    currentLevelStatus = Name(levelStatus);
    currentLevelType = Name(levelType);
    if (CustomLogsDisabled()) return;
    if (!_FirebaseOkToUse) {
        Log(kIssuesMessage);
        return;
    }
    // The status itself is the event name: failing level 12 by running out of time sends
    // LevelFailed with LevelNo 12 and LevelFailReason OutOfTime.
    sdk::FirebaseAnalytics::LogEvent(
        currentLevelStatus, {Param("LevelType", currentLevelType), Param("LevelNo", currentLevelNumber),
                             Param("LevelFailReason", Name(levelFailReason))});
}

void FirebaseManager::logAdmobData(AdStatus adStatus, AdFormats adFormat,
                                   const std::optional<std::string>& placeholderName,
                                   const std::optional<sdk::AdMob::AdValue>& admobData) {
    // Only the general log switch and readiness apply to AdMob events; logAdRequests and
    // logBannerAdData are not consulted.
    if (CustomLogsDisabled()) return;
    if (!_FirebaseOkToUse) {
        Log(kIssuesMessage);
        return;
    }
    const bool request = adStatus == AdStatus::AdRequest;
    // Both conditions are needed before admobData may be dereferenced below. A click, or a paid
    // event without a value, reports currency and revenue as "N.A".
    const bool paid = adStatus == AdStatus::AdPaid && admobData.has_value();
    // The value in micros becomes currency units in 32-bit float, as the attribution report does.
    const float revenue = paid ? static_cast<float>(admobData->valueMicros) / 1000000.0f : 0.0f;
    std::vector<Param> params = {
        // A request names no placement on AdMob.
        Param("Placeholder", request ? std::string() : placeholderName.value_or("")),
        Param("LevelNo", currentLevelNumber),
        Param("AdSource", kNotAvailable),
        Param("AdPlatform", "Admob"),
        Param("AdUnitName", kNotAvailable),
        Param("Currency", paid ? admobData->currencyCode : std::string(kNotAvailable)),
        paid ? Param("Revenue", static_cast<double>(revenue)) : Param("Revenue", kNotAvailable),
        Param("LevelNo", currentLevelNumber),
        Param("LevelType", currentLevelType),
        Param("AdFormat", Name(adFormat)),
    };
    sdk::FirebaseAnalytics::LogEvent(Name(adStatus), params);
    Log("Admob Ad Data Log Successful");
}

void FirebaseManager::logMaxAdData(AdStatus adStatus, AdFormats adFormat, const std::string& placeholderName,
                                   const std::optional<sdk::Max::AdInfo>& maxAdData) {
    if (CustomLogsDisabled()) return;
    const bool request = adStatus == AdStatus::AdRequest;
    // This switch affects requests only; clicks and paid events pass on to the next check.
    if (request && !logAdRequests) {
        Log("Not logging ADREQUESTS to FB");
        return;
    }
    // Stops banner events of every status, and with the field's initial value of false that is the
    // starting behaviour.
    if (adFormat == AdFormats::Banner && !logBannerAdData) {
        Log("Not logging BannerAd Data to FB");
        return;
    }
    if (!_FirebaseOkToUse) {
        Log(kIssuesMessage);
        return;
    }
    // A request is made before there is an ad to describe, so only requests may come without data.
    // This return is what makes the maxAdData dereferences below valid.
    if (!request && !maxAdData) {
        Log("Critical Issue Found, Max Data is Null and AdStatus is no Requesting. Check Integration.");
        return;
    }
    // Revenue is passed on unscaled and labelled USD, with no division by a million as for AdMob.
    // In a request the fields that describe an ad become "N.A", including a revenue sent as text.
    std::vector<Param> params = {
        Param("Placeholder", request ? std::string(kNotAvailable) : placeholderName),
        Param("LevelNo", currentLevelNumber),
        Param("AdSource", request ? std::string(kNotAvailable) : maxAdData->networkName),
        Param("AdPlatform", "Max"),
        Param("AdUnitName", request ? std::string(kNotAvailable) : maxAdData->adUnitIdentifier),
        Param("Currency", "USD"),
        request ? Param("Revenue", kNotAvailable) : Param("Revenue", maxAdData->revenue),
        Param("LevelNo", currentLevelNumber),
        Param("LevelType", currentLevelType),
        Param("AdFormat", Name(adFormat)),
    };
    sdk::FirebaseAnalytics::LogEvent(Name(adStatus), params);
    Log(request ? "Max Request Data Log Successful" : "Max Ad Data Log Successful");
}

void FirebaseManager::logMaxImpression(const sdk::Max::AdInfo& adInfo) {
    // Readiness is the only condition: neither the facade's log switch nor the two ad log switches
    // hold this event back.
    if (!_FirebaseOkToUse) return;
    // The lower-case event and parameter names are the ones Firebase Analytics defines for ad
    // revenue, so they must stay exactly as spelled; value needs currency beside it to count as
    // revenue.
    sdk::FirebaseAnalytics::LogEvent(
        "ad_impression", {Param("ad_platform", "AppLovin"), Param("ad_source", adInfo.networkName),
                          Param("ad_unit_name", adInfo.adUnitIdentifier), Param("ad_format", adInfo.adFormat),
                          Param("value", adInfo.revenue), Param("currency", "USD")});
}

// ---- Registration ----

void FirebaseManager::StaticFields(engine::FieldVisitor& v) {
    // Asking for the instance creates a manager if none exists. The fields visited belong to that
    // object, which Reset destroys.
    FirebaseManager& m = *Instance.get();
    v.Field("_FirebaseOkToUse", m._FirebaseOkToUse);
    v.Field("SDKsessionNumber", m.SDKsessionNumber);
    v.Field("SDKSessionNumberToShowOpenAdFrom", m.SDKSessionNumberToShowOpenAdFrom);
    v.Field("currentLevelNumber", m.currentLevelNumber);
    v.Field("currentLevelType", m.currentLevelType);
    v.Field("currentLevelStatus", m.currentLevelStatus);
    v.Field("logAdRequests", m.logAdRequests);
    v.Field("logBannerAdData", m.logBannerAdData);
}

void FirebaseManager::Reset() {
    // The next use of Instance starts from the header's initial values. Both custom functions are
    // lost and must be set again, while the stored session count stays in the settings store.
    Holder().reset();
}

ENGINE_REGISTER_STATICS(FirebaseManager);
// Registers Reset under the class name during static initialisation, beside the static fields
// registered above.
static engine::StaticReset firebaseManagerReset("FirebaseManager", &FirebaseManager::Reset);

}  // namespace lotbreak
