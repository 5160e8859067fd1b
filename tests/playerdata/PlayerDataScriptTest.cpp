/*
 * Runs one scenario script against a memory store and a file store and checks that saved player
 * values come back after a launch. The script seeds the store with `pref`, boots a scene holding
 * the player data component, and compares the record in memory with the stored keys across
 * restarts and resets.
 */
#include "sim/SimFixture.h"

namespace {

// The player record as scenario scripts see it: `UserData.F` and `prefs.KEY` paths, `pref`, and
// `reset`/`restart` over a store file and a memory store alike.
class PlayerDataScript : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        WriteScene("Loading",
                   R"([{"name": "PlayerPrefsManager", "components": [{"type": "PlayerPrefsManager"}]}])");
    }
    void TearDown() override {
        // Moves off the file store before the base teardown, so that nothing later writes to the
        // test's file.
        engine::SettingsStore::Open(":memory:");
        SimTest::TearDown();
    }
};

TEST_F(PlayerDataScript, StoredRecordLoadsOnEveryLaunchAndResetEmptiesTheStore) {
    // The stored isSound of 2 loads as false because 1 alone means on. After `restart` the hints
    // read 3, the initial value, while the store still holds 0; the 0 returns after `boot` and a
    // frame.
    const std::string script = R"(reset
pref numberOfHints = 0
pref isSound = 2
pref currentLevelIndex = 5
pref quest_numOfHintsUsed = 4
boot
frames 1
expect UserData.numberOfHints == 0
expect UserData.isSound == false
expect UserData.isVibrate == true
expect UserData.currentLevelIndex == 5
expect UserData.quest_numOfHintsUsed == 4
expect UserData.prefs_usertrophies == "usertrophies"
restart
expect UserData.numberOfHints == 3
expect prefs.numberOfHints == 0
boot
frames 1
expect UserData.numberOfHints == 0
expect UserData.quest_numOfHintsUsed == 4
pref del numberOfHints
restart
boot
frames 1
expect UserData.numberOfHints == 3
expect UserData.isSound == false
reset
expect prefs.isSound == null
boot
frames 1
expect UserData.isSound == true
expect UserData.currentLevelIndex == 0
expect UserData.quest_numOfHintsUsed == 0
)";
    const std::string stores[] = {":memory:", (dir_ / "save/prefs.sqlite").string()};
    for (const auto& store : stores) {
        SCOPED_TRACE(store);
        engine::SettingsStore::Open(store);
        ASSERT_EQ(engine::SettingsStore::Current().Path(), store);
        EXPECT_EQ(Run(script), 0) << out() << err();
    }
}

}  // namespace
