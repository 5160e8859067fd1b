/*
 * Follows remote values from the simulated server into the facade, the Firebase manager and the
 * game's static fields. A test normally fills Steer() first, boots, and lets time run so that the
 * fetch completes and the values are applied; checks made between Boot() and Run() still see start
 * values. Other tests cover the session counter, the getters' fallbacks and the hooks for
 * game-specific keys. Each test works against an empty remote file, so what it doesn't serve comes
 * from registered defaults or start values.
 */
#include <filesystem>
#include <fstream>
#include <functional>

#include "ServicesFixture.h"
#include "game/levelflow/LevelSequenceManager.h"
#include "game/menu/MemoryMonitor.h"
#include "game/playerdata/UserData.h"
#include "game/services/ReflectedField.h"
#include "sdk/AppSettings.h"
#include "sdk/FirebaseApp.h"

using lotbreak::LevelSequenceManager;

namespace {

class RemoteConfigTest : public ServicesTest {
  protected:
    // The base SetUp runs first, so that the remote file chosen here has the last word.
    void SetUp() override {
        ServicesTest::SetUp();
        // The server serves only what a case adds, not the content's remote.json.
        emptyRemote_ =
            (std::filesystem::temp_directory_path() / "lotbreak-services-empty-remote.json").string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a boot can read it.
        std::ofstream(emptyRemote_) << "{}";
        Steer().remoteFile = emptyRemote_;
    }
    std::string emptyRemote_;
};

// Test mode and test units are separate columns because they can differ: with dependencies
// unavailable, test mode keeps its start value of true while the ordinary ad units stay in place.
struct StartCase {
    const char* what;
    std::function<void()> steer;
    float maxWait;
    int reviewLevel;
    bool testMode;
    bool testUnits;
    bool ready;
};

TEST_F(RemoteConfigTest, StartValuesAgainstRegisteredDefaults) {
    const auto none = [] {};
    const std::vector<StartCase> cases = {
        {"fetched without remote values: the registered defaults", none, 7, 5, false, false, true},
        {"dependencies unavailable: the facade's start values stay",
         [] { Steer().dependencies = sdk::DependencyStatus::UnavailableMissing; }, 10, 3, true, false, false},
        {"remote test mode: AdMob's test units", [] { Steer().remoteValues["SDKTestMode"] = true; }, 7, 5,
         true, true, true},
        {"a remote value that is no integer keeps the field",
         [] { Steer().remoteValues["SDKmaxWaitToShowOpenAd"] = "soon"; }, 10, 5, false, false, true},
        {"remote values win",
         [] {
             Steer().remoteValues["SDKmaxWaitToShowOpenAd"] = 4;
             Steer().remoteValues["UserReviewLevelNo"] = 9;
         },
         4, 9, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case boots afresh, and its steering goes between SetUp and Boot so that start-up
        // sees it.
        SetUp();
        c.steer();
        Boot();
        EXPECT_FLOAT_EQ(K().maxWaitToShowOpenAd, 10);  // the start value until values are applied
        Run(2);
        EXPECT_FLOAT_EQ(K().maxWaitToShowOpenAd, c.maxWait);
        EXPECT_EQ(K().UserReviewLevelNo, c.reviewLevel);
        EXPECT_EQ(K().isTestModeEnabled, c.testMode);
        EXPECT_EQ(Fm().isFirebaseOkToUse(), c.ready);
        // The facade's fetch switch is expected to end up equal to readiness, so it turns off when
        // the dependencies are unavailable.
        EXPECT_EQ(K().GetValuesFromFirebase, c.ready);
        const std::string bannerUnit =
            sdk::AppSettings::Get(c.testUnits ? "AdmobTestBannerID" : "AdmobBannerID");
        EXPECT_EQ(K().AdmobBannerID, bannerUnit);
        // In test mode the big banner shares the ordinary banner's test unit, whereas normally it
        // has its own.
        EXPECT_EQ(K().AdmobBigBannerID, c.testUnits ? bannerUnit : sdk::AppSettings::Get("AdmobBigBannerID"));
        EXPECT_EQ(K().AdmobInterID, sdk::AppSettings::Get(c.testUnits ? "AdmobTestInterID" : "AdmobInterID"));
        // Start-up goes on either way.
        EXPECT_NE(engine::SceneManager::activeSceneName(), "Loading");
        TearDown();
    }
}

TEST_F(RemoteConfigTest, UnreadableValueIsReportedWithoutItsValue) {
    Steer().remoteValues["SDKmaxWaitToShowOpenAd"] = "soon";
    Boot();
    Run(2);
    EXPECT_TRUE(LogHas("remote value of \"SDKmaxWaitToShowOpenAd\" is not an integer"));
    // The report names the key but must leave out what was served for it.
    EXPECT_FALSE(LogHas("soon"));
}

TEST_F(RemoteConfigTest, RemoteValuesReachGameFieldsAndBackDateTheLastAd) {
    Steer().remoteValues["bossLevelGap"] = 0;
    Steer().remoteValues["numOfCollisions_easy"] = 9;
    Steer().remoteValues["SDK_adTimerInter"] = 30;
    Steer().remoteValues["SDKEnableOpenAds"] = false;  // no start-up ad moves the last-ad time
    Boot();
    const double started = engine::Clock::UtcNow();
    Run(2);
    EXPECT_EQ(LevelSequenceManager::bossLevelGap, 0);
    // A gap of 0 leaves only the start level, so 11 still qualifies and 17, which the default gap
    // would include, no longer does.
    EXPECT_TRUE(LevelSequenceManager::IsInBossSequence(11));
    EXPECT_FALSE(LevelSequenceManager::IsInBossSequence(17));
    auto collisions = lotbreak::ReflectedField::Read("Vehicle", "numOfCollisions_easy");
    ASSERT_TRUE(collisions.has_value());
    EXPECT_EQ(*collisions, 9);
    EXPECT_EQ(K().adTimerInter, 30);
    // The last-ad time is moved back by the 30 s timer. If the clock read 100 at the start and
    // values were applied at 100.5, it would be 70.5, below the limit of 71; the spare second
    // covers the delay before applying.
    EXPECT_LT(K().lastAdShownTime, started - 29);
    // Because of the back-dating, the first interstitial needn't wait out the timer.
    EXPECT_TRUE(K().canShowInterBecauseOfTimeCheck());
    EXPECT_TRUE(LogHas("Setting LAST at Fetch Complete."));
}

// Remote values that feed level numbers are kept in the level range (a value past the 32-bit limit
// must not wrap around to a small one); a value for a class or field this build lacks is reported.
TEST_F(RemoteConfigTest, LevelValuesAreRangeCheckedAndMissingTargetsReported) {
    struct Case {
        const char* key;
        // Held in 64 bits so that a case can serve numbers an int can't represent.
        int64_t served;
        // A function rather than a value, because the field has to be read after the boot has
        // applied the remote values.
        std::function<int()> applied;
        int expected;
    };
    const auto vehicleLimit = [] {
        return lotbreak::ReflectedField::Read("Vehicle", "easyCollisionLevelLimit")->get<int>();
    };
    // Cut to 32 bits, 4294967307 would become 11 and 4294967301 would become 5, which are the
    // registered defaults and would look correct. The expected result is the upper limit instead,
    // while -12 is raised to 0 and 9 passes unchanged.
    const std::vector<Case> cases = {
        {"bossLevelStart", 4294967307LL, [] { return LevelSequenceManager::bossLevelStart; }, 1'000'000'000},
        {"giftLevelGap", -12, [] { return LevelSequenceManager::giftLevelGap; }, 0},
        {"firstAdShowAtLevel", 9, [] { return LevelSequenceManager::firstAdShowAtLevel; }, 9},
        {"easyCollisionLevelLimit", 2147483648LL, vehicleLimit, 1'000'000'000},
        {"UserReviewLevelNo", 4294967301LL, [] { return K().UserReviewLevelNo; }, 1'000'000'000},
    };
    for (const Case& c : cases) Steer().remoteValues[c.key] = c.served;
    Steer().remoteValues["minimumAvailableRam"] = 200;
    Boot();
    Run(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.applied(), c.expected);
        // A report is expected exactly when the value had to be changed, so the in-range 9 must
        // produce none.
        EXPECT_EQ(LogHas("Remote value \"" + std::string(c.key) + "\": " + std::to_string(c.served) +
                         " is out of range"),
                  c.expected != c.served);
    }
    // With the start at the upper limit, level 11 is no boss level; a wrapped value of 11 would
    // have made it one.
    EXPECT_FALSE(LevelSequenceManager::IsInBossSequence(11));
    // The memory monitor's threshold, through a 32-bit integer into its float.
    EXPECT_FLOAT_EQ(lotbreak::MemoryMonitor::minimumAvailableRam, 200.0f);
    EXPECT_FALSE(LogHas("Remote value \"minimumAvailableRam\" not applied"));
    EXPECT_FALSE(LogHas("Remote value \"numOfCollisions_easy\" not applied"));
}

TEST_F(RemoteConfigTest, EveryStartRequestRaisesTheSessionNumber) {
    engine::SettingsStore::Current().SetInt("SDKsessionNumber", 4);
    Boot();
    Run(1);
    EXPECT_EQ(Fm().SDKsessionNumber, 5);
    K().StartFirebaseInit();
    Frames(1);
    K().StartFirebaseInitializations();
    Frames(1);
    // The stored 4 became 5 at boot, and the two start requests raised it to 6 and 7. The next
    // check shows that the result is saved as well.
    EXPECT_EQ(Fm().SDKsessionNumber, 7);
    EXPECT_EQ(engine::SettingsStore::Current().GetInt("SDKsessionNumber", 0), 7);
    EXPECT_TRUE(LogHas("User Session No is 7"));
}

TEST_F(RemoteConfigTest, ASessionNumberAtTheIntegerLimitDoesNotOverflow) {
    engine::SettingsStore::Current().SetInt("SDKsessionNumber", 2147483647);
    Boot();
    Run(1);
    // The stored number is first limited to maxCount and then raised by one for this session, so
    // the sum stays within an int.
    EXPECT_EQ(Fm().SDKsessionNumber, lotbreak::UserData::maxCount + 1);
    EXPECT_TRUE(LogHas("stored \"SDKsessionNumber\": 2147483647 is out of range"));
}

TEST_F(RemoteConfigTest, SessionRuleForAppOpenAds) {
    struct Case {
        int session, from;
        bool allowed;
    };
    // The session number must be at least the configured one: 1 against 2 is refused, 2 against 2
    // is allowed.
    for (Case c : {Case{1, 0, true}, Case{1, 2, false}, Case{2, 2, true}}) {
        Fm().SDKsessionNumber = c.session;
        Fm().SDKSessionNumberToShowOpenAdFrom = c.from;
        EXPECT_EQ(Fm().shouldShowOpenAdsBasedOnSessionNo(), c.allowed) << c.session << " from " << c.from;
    }
    EXPECT_TRUE(LogHas("OpenAds are Disabled because of Session Numbers."));
}

TEST_F(RemoteConfigTest, GettersBeforeAndAfterReadiness) {
    // Before Firebase is ready, the getters return the caller's fallback.
    EXPECT_EQ(Fm().getRemoteLong("noSuchKey", 42), 42);
    EXPECT_EQ(Fm().getValueString("noSuchKey", "x"), "x");
    Boot();
    Run(2);
    ASSERT_TRUE(Fm().isFirebaseOkToUse());
    // Once ready, the fallback no longer counts: an unknown key reads as 0 even though 42 was
    // passed.
    EXPECT_EQ(Fm().getRemoteLong("noSuchKey", 42), 0);
    EXPECT_EQ(Fm().getRemoteLong("bossLevelStart", 42), 11);  // the registered default
    EXPECT_TRUE(Fm().getRemoteValuebool("SDKEnableOpenAds", false));
    EXPECT_TRUE(LogHas("Getting Remote Value for Key: bossLevelStart Value:11"));
}

TEST_F(RemoteConfigTest, CustomDefaultsHookAddsKeysBeforeRegistration) {
    Boot();
    // Installed between Boot() and Run(), while the defaults are not yet registered; a key added
    // later would miss the table.
    K().setFirebaseRemoteFuntionsForGameLogic(
        [](sdk::FirebaseRemoteConfig::Defaults& table) { table["myGameKey"] = int64_t{12}; }, nullptr);
    int pulled = 0;
    Fm().setGameLogicRemoteValuesFuntion = [&pulled] { ++pulled; };
    Run(2);
    // The fallback is 0, so 12 can only have come from the default added by the hook.
    EXPECT_EQ(Fm().getRemoteLong("myGameKey", 0), 12);
    EXPECT_EQ(pulled, 1);
    EXPECT_TRUE(LogHas("Custom Default Values Set."));
}

}  // namespace

namespace {

TEST_F(RemoteConfigTest, WithoutRemoteFetchStartUpGoesOnOnceFirebaseIsReady) {
    Steer().remoteValues["SDKmaxWaitToShowOpenAd"] = 3;
    Boot();
    // Switched off after the boot but before time runs, so that Firebase still becomes ready while
    // the fetch is skipped.
    K().GetValuesFromFirebase = false;
    Run(2);
    EXPECT_TRUE(Fm().isFirebaseOkToUse());
    EXPECT_FLOAT_EQ(K().maxWaitToShowOpenAd, 10);  // nothing was fetched or applied
    EXPECT_FALSE(LogHas("FirebaseFetchData:Complete"));
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Game");
}

}  // namespace
