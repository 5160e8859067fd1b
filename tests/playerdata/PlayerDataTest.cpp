/*
 * Checks how the player's static record is filled from the settings store, when the store is
 * written, and what a process reset undoes. The fixture starts each test on an empty memory store;
 * tests put raw values in it, launch a manager for one engine step, then compare the static fields
 * with tables of key, field and initial value. Plain fields are copies taken at launch, while the
 * quest counters read and write the store directly. Record and store are both process-wide, so the
 * order of reset, store writes and launch matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/JsonFields.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/playerdata/PlayerPrefsManager.h"
#include "game/playerdata/UserData.h"

#include "game/services/Kestrova.h"

using engine::SettingsStore;
using lotbreak::PlayerPrefsManager;
using lotbreak::UserData;

namespace {

class PlayerDataTest : public ::testing::Test {
  protected:
    // The process reset does not touch the store, so each test needs a newly opened one as well to
    // start without keys.
    void SetUp() override {
        SettingsStore::Open(":memory:");
        engine::ResetProcessState();
    }
    void TearDown() override {
        engine::ResetProcessState();
        SettingsStore::Open(":memory:");
    }

    // Looked up on each call instead of being kept, because Open can change the current store in
    // the middle of a test.
    SettingsStore& Store() { return SettingsStore::Current(); }

    // Creates a manager the way the start-up scene does and runs the frame in which it starts.
    PlayerPrefsManager* Launch(const std::string& objectName = "PlayerPrefsManager") {
        auto* object = engine::World::Create(objectName);
        auto* manager = object->AddComponent<PlayerPrefsManager>();
        engine::Engine::Step();
        // If a manager already exists, the new one has destroyed itself by now, and the returned
        // pointer is then good for comparing addresses but not for use.
        return manager;
    }

    // A new process on the same store.
    PlayerPrefsManager* Relaunch() {
        // Without the reset the earlier manager would still be registered, and the new one would
        // destroy itself without loading. The store is not reopened, so its values carry over.
        engine::ResetProcessState();
        return Launch();
    }
};

// Pairs a store key with the static field it loads into and the value that field has before a
// load. The key is written out because it can differ from the field's name, as "usertrophies" and
// userTrophies do.
struct IntField {
    const char* key;
    int* field;
    int initial;
};
// The quest counters have no row here: they are StoredInt objects backed by the store, not plain
// ints that a pointer could reach.
const std::vector<IntField>& IntFields() {
    static const std::vector<IntField> fields = {
        {"currentLevelIndex", &UserData::currentLevelIndex, 0},
        {"currentChallengeLevelIndex", &UserData::currentChallengeLevelIndex, 0},
        {"usertrophies", &UserData::userTrophies, 0},
        {"coins", &UserData::coins, 0},
        {"stars", &UserData::stars, 0},
        {"numberOfHints", &UserData::numberOfHints, 3},
        {"numberOfHelicopters", &UserData::numberOfHelicopters, 3},
        {"availableSpins", &UserData::availableSpins, 1},
    };
    return fields;
}

// Switches are stored as integers, so tests write these keys with SetInt although the fields are
// bool.
struct BoolField {
    const char* key;
    bool* field;
    bool initial;
};
const std::vector<BoolField>& BoolFields() {
    static const std::vector<BoolField> fields = {
        {"isSound", &UserData::isSound, true},
        {"isVibrate", &UserData::isVibrate, true},
        {"isLevelRaceInProgress", &UserData::isLevelRaceInProgress, false},
        {"isLevelRacePlayedOnce", &UserData::isLevelRacePlayedOnce, false},
        {"isTrophyOn", &UserData::isTrophyOn, false},
    };
    return fields;
}

void ExpectInitialRecord() {
    for (const auto& f : IntFields()) EXPECT_EQ(*f.field, f.initial) << f.key;
    for (const auto& f : BoolFields()) EXPECT_EQ(*f.field, f.initial) << f.key;
    // These two flags have no store key and so no row in the tables, which is why they are checked
    // by name.
    EXPECT_FALSE(UserData::isChallengeLevel);
    EXPECT_FALSE(UserData::isTrophyMultiplierOn);
}

TEST_F(PlayerDataTest, FirstLaunchKeepsInitialValuesAndWritesNothing) {
    PlayerPrefsManager* manager = Launch();
    EXPECT_EQ(PlayerPrefsManager::Instance.get(), manager);
    ExpectInitialRecord();
    EXPECT_TRUE(Store().Keys().empty()) << "loading the record stores nothing";
}

TEST_F(PlayerDataTest, KeysAreTheStoredNames) {
    // "usertrophies" is all lower case, unlike its field.
    const std::pair<const std::string*, const char*> keys[] = {
        {&UserData::prefs_currentLevelIndex, "currentLevelIndex"},
        {&UserData::prefs_currentChallengeLevelIndex, "currentChallengeLevelIndex"},
        {&UserData::prefs_usertrophies, "usertrophies"},
        {&UserData::prefs_coins, "coins"},
        {&UserData::prefs_stars, "stars"},
        {&UserData::prefs_numberOfHints, "numberOfHints"},
        {&UserData::prefs_numberOfHelicopters, "numberOfHelicopters"},
        {&UserData::prefs_availableSpins, "availableSpins"},
        {&UserData::prefs_isSound, "isSound"},
        {&UserData::prefs_isVibrate, "isVibrate"},
        {&UserData::prefs_isLevelRaceInProgress, "isLevelRaceInProgress"},
        {&UserData::prefs_isLevelRacePlayedOnce, "isLevelRacePlayedOnce"},
        {&UserData::prefs_isTrophyOn, "isTrophyOn"},
    };
    for (const auto& [field, key] : keys) EXPECT_EQ(*field, key);
}

// Splits the integer table by field address, since the level indices have an upper bound of their
// own, maxLevelIndex, where the other fields use maxCount.
bool IsLevelIndex(const IntField& f) {
    return f.field == &UserData::currentLevelIndex || f.field == &UserData::currentChallengeLevelIndex;
}

// Counts (coins, trophies, stars, stocks) load as stored, a stored 0 hints is 0 and not the initial 3;
// a count the game cannot have made (negative, or near the integer limit where one more reward would
// overflow) loads as the nearer bound with a warning, and the stored value stays as it was.
TEST_F(PlayerDataTest, StoredCountsLoadAsStoredWithinTheirRange) {
    struct Case {
        int stored;
        int loaded;
        bool warned;
    };
    for (Case c : {Case{0, 0, false}, Case{5, 5, false}, Case{UserData::maxCount, UserData::maxCount, false},
                   Case{-4, 0, true}, Case{2147483647, UserData::maxCount, true}}) {
        SCOPED_TRACE(c.stored);
        Store().DeleteAll();
        engine::Log::Clear();
        for (const auto& f : IntFields()) Store().SetInt(f.key, c.stored);
        Relaunch();
        for (const auto& f : IntFields()) {
            if (IsLevelIndex(f)) continue;
            EXPECT_EQ(*f.field, c.loaded) << f.key;
            // The searched text holds both key and value, so a warning about one field cannot
            // satisfy the check for another. A stored -4 under "coins" must load as 0 and log
            // `UserData: stored "coins": -4 is out of range`, while a stored 5 must leave no such
            // line.
            EXPECT_EQ(engine::Log::Contains("UserData: stored \"" + std::string(f.key) +
                                            "\": " + std::to_string(c.stored) + " is out of range"),
                      c.warned)
                << f.key;
            EXPECT_EQ(Store().GetInt(f.key, 0), c.stored) << f.key;
        }
    }
}

// The level indices feed level numbers: out of range they load as the nearer bound, with a warning,
// and the stored value stays as it was.
TEST_F(PlayerDataTest, StoredLevelIndicesAreBroughtIntoTheirRange) {
    struct Case {
        int stored;
        int loaded;
        bool warned;
    };
    for (Case c : {Case{0, 0, false}, Case{41, 41, false},
                   Case{UserData::maxLevelIndex, UserData::maxLevelIndex, false},
                   Case{2147483647, UserData::maxLevelIndex, true}, Case{-1, 0, true}}) {
        SCOPED_TRACE(c.stored);
        for (const auto& f : IntFields()) {
            if (!IsLevelIndex(f)) continue;
            // Each index is loaded with the other one absent, so its value and warning cannot come
            // from its neighbour.
            Store().DeleteAll();
            engine::Log::Clear();
            Store().SetInt(f.key, c.stored);
            Relaunch();
            EXPECT_EQ(*f.field, c.loaded) << f.key;
            EXPECT_EQ(engine::Log::Contains("UserData: stored \"" + std::string(f.key) +
                                            "\": " + std::to_string(c.stored) + " is out of range"),
                      c.warned)
                << f.key;
            EXPECT_EQ(Store().GetInt(f.key, 0), c.stored) << f.key;
        }
    }
    // At the largest accepted index the level number is exactly one billion, which still fits a
    // 32-bit int.
    UserData::currentLevelIndex = UserData::maxLevelIndex;
    EXPECT_EQ(UserData::LevelNumber(), 1'000'000'000LL);
}

// The load compares with 1 instead of testing for nonzero. A stored 2 or -1 therefore turns a
// switch off, even one such as isSound whose initial value is on.
TEST_F(PlayerDataTest, StoredSwitchIsOnOnlyWhenItIsOne) {
    struct Case {
        int stored;
        bool expected;
    };
    const Case cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Store().DeleteAll();
        for (const auto& f : BoolFields()) Store().SetInt(f.key, c.stored);
        Relaunch();
        for (const auto& f : BoolFields()) EXPECT_EQ(*f.field, c.expected) << f.key;
    }
}

TEST_F(PlayerDataTest, MistypedStoredValueIsIgnoredWithAWarning) {
    // The text "100" is not parsed, so coins keeps its initial 0, and the float 0 does not switch
    // isSound off. The valid stars value still loads, which shows that one bad entry does not stop
    // the rest.
    Store().SetString("coins", "100");
    Store().SetFloat("isSound", 0.f);
    Store().SetInt("stars", 7);
    Relaunch();
    EXPECT_EQ(UserData::coins, 0);
    EXPECT_TRUE(UserData::isSound);
    EXPECT_EQ(UserData::stars, 7);
    EXPECT_TRUE(engine::Log::Contains("stored \"coins\" is not an integer"));
    EXPECT_TRUE(engine::Log::Contains("stored \"isSound\" is not an integer"));
}

// A counter stored as another type cannot be read: it counts on from 0 and says why.
TEST_F(PlayerDataTest, MistypedQuestCounterCountsFromZeroWithAWarning) {
    struct Case {
        const char* key;
        lotbreak::StoredInt* counter;
        std::function<void()> storeMistyped;
    };
    const Case cases[] = {
        {"quest_numOfHintsUsed", &UserData::quest_numOfHintsUsed,
         [this] { Store().SetString("quest_numOfHintsUsed", "7"); }},
        {"quest_numOfbossLevelsDone", &UserData::quest_numOfbossLevelsDone,
         [this] { Store().SetFloat("quest_numOfbossLevelsDone", 4.f); }},
    };
    // One launch serves both cases, because a counter consults the store at each read and sees the
    // mistyped value without another load.
    Launch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        engine::Log::Clear();
        c.storeMistyped();
        EXPECT_EQ(static_cast<int>(*c.counter), 0);
        EXPECT_TRUE(engine::Log::Contains("stored \"" + std::string(c.key) + "\" is not an integer"));
        // The increment starts from the 0 just read and replaces the mistyped entry with the
        // integer 1.
        ++*c.counter;
        // The default of -1 separates a real stored 1 from an entry that still cannot be read as
        // an integer.
        EXPECT_EQ(Store().GetInt(c.key, -1), 1);
    }
}

// A counter stored at the integer limit (a hand-edited store) stays there: one more use must not
// turn it negative and undo the player's quest progress.
TEST_F(PlayerDataTest, QuestCounterAtTheIntegerLimitStaysThere) {
    Launch();
    Store().SetInt("quest_numOfHintsUsed", INT_MAX);
    // Compound add, prefix and postfix increment are separate operators, so each is tried at the
    // limit.
    UserData::quest_numOfHintsUsed += 1;
    ++UserData::quest_numOfHintsUsed;
    UserData::quest_numOfHintsUsed++;
    EXPECT_EQ(Store().GetInt("quest_numOfHintsUsed"), INT_MAX);
    // The lower end holds in the same way: INT_MIN - 1 would overflow a plain int, so the
    // subtraction must leave the stored value unchanged.
    Store().SetInt("quest_numOfHintsUsed", INT_MIN);
    UserData::quest_numOfHintsUsed -= 1;
    EXPECT_EQ(Store().GetInt("quest_numOfHintsUsed"), INT_MIN);
}

TEST_F(PlayerDataTest, QuestCountersLiveInTheStoreAndSurviveRelaunches) {
    struct Counter {
        const char* key;
        lotbreak::StoredInt* counter;
    };
    const Counter counters[] = {
        {"quest_numOfHelicoptersUsed", &UserData::quest_numOfHelicoptersUsed},
        {"quest_numOfHintsUsed", &UserData::quest_numOfHintsUsed},
        {"quest_numOfSpinsUsed", &UserData::quest_numOfSpinsUsed},
        {"quest_numOfbossLevelsDone", &UserData::quest_numOfbossLevelsDone},
    };
    Launch();
    for (const auto& c : counters) {
        EXPECT_EQ(static_cast<int>(*c.counter), 0) << c.key;
        EXPECT_FALSE(Store().HasKey(c.key)) << "reading does not write";
        ++*c.counter;
        EXPECT_EQ(Store().GetInt(c.key), 1) << "written at once";
    }
    UserData::quest_numOfHintsUsed += 2;

    // Hints enter the loop at 1 + 2 = 3 and spins at 1. Each pass adds one to both, so the second
    // relaunch must read 4 and 2 back from the store.
    for (int launch = 0; launch < 2; ++launch) {
        Relaunch();  // neither the reset nor the load lowers them
        EXPECT_EQ(static_cast<int>(UserData::quest_numOfHintsUsed), 3 + launch);
        EXPECT_EQ(static_cast<int>(UserData::quest_numOfSpinsUsed), 1 + launch);
        UserData::quest_numOfHintsUsed++;
        // Reads through the conversion to int and writes through assignment, a different route to
        // the store from the increment above.
        UserData::quest_numOfSpinsUsed = UserData::quest_numOfSpinsUsed + 1;
    }

    // Another store in use: the counters follow it, there is no copy in memory.
    SettingsStore::Open(":memory:");
    EXPECT_EQ(static_cast<int>(UserData::quest_numOfHintsUsed), 0);
}

TEST_F(PlayerDataTest, FirstManagerIsKeptAndLaterCopiesDestroyThemselves) {
    PlayerPrefsManager* first = Launch();
    UserData::coins = 40;  // changed since the load; a copy must not load the record again
    // Memory now says 40 and the store 10, so a second load by the copy would show up as 10 coins.
    Store().SetInt("coins", 10);

    PlayerPrefsManager* copy = Launch("PlayerPrefsManager (copy)");
    EXPECT_NE(copy, first);
    EXPECT_EQ(PlayerPrefsManager::Instance.get(), first);
    EXPECT_EQ(UserData::coins, 40);
    EXPECT_EQ(engine::World::FindByName("PlayerPrefsManager (copy)"), nullptr);

    // The manager's object outlives the removal of scene objects, so the loaded record keeps its
    // owner from one scene to the next.
    engine::World::DestroySceneObjects();  // a scene change
    ASSERT_NE(engine::World::FindByName("PlayerPrefsManager"), nullptr);
    EXPECT_EQ(PlayerPrefsManager::Instance.get(), first);

    engine::World::Destroy(first->gameObject());
    // Once this step has run, Instance must be empty, or later code would reach a destroyed
    // manager.
    engine::Engine::Step();
    EXPECT_FALSE(PlayerPrefsManager::Instance);
}

TEST_F(PlayerDataTest, ProcessResetRestoresTheInitialRecord) {
    Launch();
    // No integer starts at 99 and each switch is inverted, so a field that the reset forgot would
    // fail the comparison below.
    for (const auto& f : IntFields()) *f.field = 99;
    for (const auto& f : BoolFields()) *f.field = !f.initial;
    UserData::isChallengeLevel = UserData::isTrophyMultiplierOn = true;
    // The key names are themselves changeable statics, so the reset has to restore them along with
    // the values.
    UserData::prefs_coins = "changed";
    engine::ResetProcessState();
    ExpectInitialRecord();
    EXPECT_EQ(UserData::prefs_coins, "coins");
    EXPECT_FALSE(PlayerPrefsManager::Instance);
}

TEST_F(PlayerDataTest, RegisteredStaticsDumpAndSetTheRecord) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find("UserData");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->staticFields, nullptr);
    UserData::coins = 12;
    UserData::quest_numOfHintsUsed = 4;

    // One staticFields function works in both directions: given a writer it collects the values,
    // given a reader it assigns them.
    engine::JsonWriter writer(engine::JsonWriter::Mode::Dump);
    type->staticFields(writer);
    const auto& dump = writer.result();
    EXPECT_EQ(dump["coins"], 12);
    EXPECT_EQ(dump["numberOfHints"], 3);
    EXPECT_EQ(dump["isSound"], true);
    EXPECT_EQ(dump["prefs_usertrophies"], "usertrophies");
    EXPECT_EQ(dump["quest_numOfHintsUsed"], 4);
    EXPECT_EQ(dump["quest_numOfSpinsUsed"], 0);
    EXPECT_FALSE(Store().HasKey("quest_numOfSpinsUsed")) << "a dump adds nothing to the store";

    // The two named fields take different routes: the counter must arrive in the store, while
    // stars changes in memory.
    engine::Json fields = {{"quest_numOfSpinsUsed", 6}, {"stars", 2}};
    std::vector<std::string> errors;
    engine::JsonReader reader(fields, "test", nullptr, nullptr, &errors);
    type->staticFields(reader);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Store().GetInt("quest_numOfSpinsUsed"), 6);
    EXPECT_EQ(UserData::stars, 2);
    EXPECT_EQ(Store().GetInt("quest_numOfHintsUsed"), 4) << "a counter the reader does not name is kept";
}

TEST_F(PlayerDataTest, ManagerIsARegisteredComponentWithItsInstance) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find("PlayerPrefsManager");
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->create);
    ASSERT_NE(type->instance, nullptr);
    // Before a launch the accessor answers null; asking for the instance does not create one.
    EXPECT_EQ(type->instance(), nullptr);
    PlayerPrefsManager* manager = Launch();
    EXPECT_EQ(type->instance(), manager);
}

// The facade opens the scene named by MainMenuSceneName when start-up ends.
TEST_F(PlayerDataTest, FirstTimePlayerStartsInTheLevelScene) {
    struct Case {
        int storedLevel;  // -1: nothing stored
        const char* expectedScene;
    };
    const Case cases[] = {{-1, "Game"}, {0, "Game"}, {5, "MainMenu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedLevel);
        // The reset has to come before the facade is made. Launch is used below instead of
        // Relaunch so that no second reset falls between the two.
        engine::ResetProcessState();
        Store().DeleteAll();
        // A missing key and a stored 0 both load as index 0 and must give "Game". A stored 5 means
        // the player has progressed, so the facade keeps "MainMenu".
        if (c.storedLevel >= 0) Store().SetInt("currentLevelIndex", c.storedLevel);
        auto* facade = engine::World::Create("Kestrova")->AddComponent<lotbreak::Kestrova>();
        // Set before the launch, because the launch is what may replace it with the level scene.
        facade->MainMenuSceneName = "MainMenu";
        Launch();
        EXPECT_EQ(facade->MainMenuSceneName, c.expectedScene);
    }
}

TEST_F(PlayerDataTest, StartsWithoutTheFacade) {
    Store().SetInt("coins", 3);
    // No Kestrova object exists in this test, so choosing the first scene must tolerate its
    // absence and the record must still load.
    Launch();
    EXPECT_EQ(UserData::coins, 3);
}

}  // namespace
