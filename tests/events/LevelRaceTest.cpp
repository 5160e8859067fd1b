/*
 * Plays the level race from the menu: four opponents and the player collect levels towards 30
 * while an hour's clock counts down. Levels arrive through AddLevel, either called directly or by
 * way of a won level and the random draws made each minute, and each change updates places, bars
 * and row order. The race ends through levels won beyond the target or halfway through the clock,
 * and the end is shown when the menu next starts. The race lives in a single manager that survives
 * scene changes, so tests can leave the menu and return to the same race.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "game/events/LevelRaceButtons.h"
#include "game/events/LevelRaceProgress.h"
#include "game/events/RacePlayer.h"
#include "game/playerdata/UserData.h"
#include "menu/MenuFixture.h"

namespace {
using lotbreak::LevelRaceProgress;
using lotbreak::RacePlayer;
using lotbreak::UserData;

class LevelRaceTest : public GameSceneTest {
  protected:
    // Needs a scene with the race manager to have been opened first, because the instance is
    // dereferenced unchecked.
    static LevelRaceProgress& Race() { return *LevelRaceProgress::Instance; }
    // The rows as the list shows them, top first.
    static std::vector<RacePlayer*> Rows() {
        std::vector<RacePlayer*> rows;
        // Follows the order of the children, which is the order on screen, and passes over
        // children that are not racer rows.
        for (engine::Transform* t : Race().content->transform()->children())
            if (auto* row = t->gameObject()->GetComponent<RacePlayer>()) rows.push_back(row);
        return rows;
    }
    // Looks up by fixed slot, not by place: 0 to 3 are the opponents and 4 is the player, wherever
    // their rows stand in the list. A slot out of range throws.
    static RacePlayer& Racer(int slot) { return *Race().racePlayers.at(slot); }
    static std::string Clock() { return Race().timerText->text; }
    static bool EndShown() { return Race().raceEndElements->activeSelf(); }
    // The menu at level 6 (no panel opens by itself) and the first, free race started there.
    void StartFirstRace() {
        // Index 5 is level 6. The ASSERT macros return from the function they stand in, which is
        // why this helper is void; a failure here is recorded but does not itself leave the
        // calling test.
        Store().SetInt("currentLevelIndex", 5);
        Open("MainMenu");
        ASSERT_TRUE(Click("OnClickLevelRaceButton"));
        ASSERT_TRUE(Click("OnClickLevelRaceStartButton"));
        ASSERT_TRUE(UserData::isLevelRaceInProgress);
    }
    // A menu visit after a level: the level scene, then the menu again.
    static void BackToMenu() {
        Open("Game");
        Open("MainMenu");
    }
    // Takes -1 for the player, as AddLevel does, although Racer() finds the same player at slot 4.
    static void Levels(int slot, int count) {
        for (int i = 0; i < count; ++i) Race().AddLevel(slot);
    }
};

TEST_F(LevelRaceTest, ARaceStartsWithFiveRowsAtNoLevelsAndThePlayerFifth) {
    StartFirstRace();
    EXPECT_TRUE(Race().levelRaceProgressScreen->activeInHierarchy());
    EXPECT_FALSE(Active("settingButton"));
    EXPECT_EQ(Clock(), "59m:59s");
    const std::vector<RacePlayer*> rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    std::set<std::string> names;
    for (int i = 0; i < 5; ++i) {
        RacePlayer* row = rows[i];
        EXPECT_EQ(row, &Racer(i)) << "slot order";
        EXPECT_EQ(row->gameObject()->name, "RacePlayer_" + std::to_string(i + 1));
        EXPECT_EQ(row->position->text, std::to_string(i + 1));
        EXPECT_EQ(row->level->text, "0/30");
        EXPECT_EQ(row->raceProgressFill->fillAmount, 0);
        EXPECT_FLOAT_EQ(row->vehicleImage->anchoredPosition.x, -390.5f) << "at the bar's left end";
        names.insert(row->nameText->text);
    }
    EXPECT_EQ(rows[4]->nameText->text, "You");
    EXPECT_EQ(rows[4]->raceBG->sprite, rows[4]->playerRaceBG);
    EXPECT_NE(rows[0]->raceBG->sprite, rows[0]->playerRaceBG);
    // The set drops duplicates, so five entries mean that no two racers share a name.
    EXPECT_EQ(names.size(), 5u);
    EXPECT_FALSE(names.count(""));
}

// Places follow the levels, most first; equal counts keep slot order, so the player comes after an
// opponent with as many levels. The list shows the rows in place order.
TEST_F(LevelRaceTest, PlacesFollowLevelsAndTiesGoToTheEarlierSlot) {
    struct Case {
        const char* what;
        std::vector<int> levels;  // per slot, the player last
        std::vector<int> places;  // per slot, 1 leads
    };
    // In the tie case slots 2 and 4 both have 3 levels and take places 1 and 2 in slot order, then
    // the three racers at zero follow as 3, 4 and 5. In the shuffled field 6, 5, 4, 2, 0 give
    // slots 2, 4, 0, 3, 1.
    const Case cases[] = {
        {"one won level puts the player first", {0, 0, 0, 0, 1}, {2, 3, 4, 5, 1}},
        {"a tie places the opponent ahead", {0, 0, 3, 0, 3}, {3, 4, 1, 5, 2}},
        {"reversed field", {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
        {"shuffled field", {4, 0, 6, 2, 5}, {3, 5, 1, 4, 2}},
    };
    StartFirstRace();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the counts of the previous case without starting another race, since Levels()
        // adds to what is there.
        Race().ResetPlayers();
        for (int slot = 0; slot < 5; ++slot) Levels(slot == 4 ? -1 : slot, c.levels[slot]);
        const std::vector<RacePlayer*> rows = Rows();
        for (int slot = 0; slot < 5; ++slot) {
            RacePlayer& racer = Racer(slot);
            EXPECT_EQ(racer.position->text, std::to_string(c.places[slot])) << "slot " << slot;
            EXPECT_EQ(racer.level->text, std::to_string(c.levels[slot]) + "/30");
            // Places count from 1 and the rows from 0, hence the subtraction.
            EXPECT_EQ(rows[c.places[slot] - 1], &racer) << "row of slot " << slot;
        }
    }
}

TEST_F(LevelRaceTest, TheBarFillsAndTheVehicleDrivesAlongIt) {
    StartFirstRace();
    struct Step {
        int levels;
        float fill;
        float x;
    };
    RacePlayer& you = Racer(4);
    int done = 0;
    // The vehicle travels 780 units from -390.5, so 15 of 30 levels put it at -390.5 + 390 = -0.5
    // and 30 at 389.5. Level 31 changes nothing, as fill, position and text stop at the target.
    // Each step adds only the difference to the one before.
    for (Step s : {Step{15, 0.5f, -0.5f}, Step{30, 1, 389.5f}, Step{31, 1, 389.5f}}) {
        Levels(-1, s.levels - done);
        done = s.levels;
        EXPECT_FLOAT_EQ(you.raceProgressFill->fillAmount, s.fill) << s.levels;
        EXPECT_FLOAT_EQ(you.vehicleImage->anchoredPosition.x, s.x) << s.levels;
    }
    EXPECT_EQ(you.level->text, "30/30");
}

TEST_F(LevelRaceTest, ADrawOnThePlayersSlotCreditsTheFirstOpponent) {
    StartFirstRace();
    // A seed whose first draw of five slots is the player's.
    uint64_t seed = 1;
    for (;; ++seed) {
        engine::Random::Seed(seed);
        if (engine::Random::Range(0, 5) == 4) break;
    }
    // Seeding again rewinds the generator, so the draw inside AddForOtherPlayers repeats the 4
    // just found. Without this it would take the second number of the sequence.
    engine::Random::Seed(seed);
    Race().randomlyAddForNumOfPlayers = 1;
    Race().AddForOtherPlayers();
    EXPECT_EQ(Racer(0).levelsPlayed, 1);
    EXPECT_EQ(Racer(4).levelsPlayed, 0);
    // Five draws a minute go to opponents only.
    Race().randomlyAddForNumOfPlayers = 5;
    Race().AddForOtherPlayers();
    int opponents = 0;
    for (int slot = 0; slot < 4; ++slot) opponents += Racer(slot).levelsPlayed;
    // One level from the redirected draw and five from this call. The sum holds for any seed,
    // because a draw on the player's slot is passed to an opponent instead of being lost.
    EXPECT_EQ(opponents, 6);
    EXPECT_EQ(Racer(4).levelsPlayed, 0);
}

TEST_F(LevelRaceTest, ThreeLevelsBeyondTheTargetEndTheRaceAndTheMenuShowsTheEnd) {
    StartFirstRace();
    // The target alone does not end the race. Each level past 30 adds one mark to raceEndButtons
    // and the third mark ends it, so it takes 33 levels in all, while levelsPlayed stays at 30.
    Levels(1, 30);
    EXPECT_TRUE(Race().raceEndButtons.empty()) << "reaching 30 makes no mark";
    Levels(1, 2);
    EXPECT_EQ(Race().raceEndButtons.size(), 2u);
    EXPECT_FALSE(LevelRaceProgress::isRaceEnded);
    Levels(1, 1);
    EXPECT_EQ(Race().raceEndButtons.size(), 3u);
    EXPECT_TRUE(LevelRaceProgress::isRaceEnded);
    EXPECT_EQ(Racer(1).levelsPlayed, 30);
    EXPECT_FALSE(EndShown()) << "the end shows when the menu next starts";

    BackToMenu();
    EXPECT_TRUE(EndShown());
    EXPECT_FALSE(Race().raceStartElements->activeSelf());
    EXPECT_FALSE(Race().levelRaceProgressScreen->activeSelf()) << "hidden on every scene load";
    // Levels won before the race is closed still count.
    Race().AddLevel(-1);
    // The player had no levels when slot 1 ended the race, so the count of 1 comes from this late
    // level alone.
    EXPECT_EQ(Racer(4).levelsPlayed, 1);
    ASSERT_TRUE(Click("OnClickLevelRaceButton"));
    EXPECT_TRUE(Race().levelRaceProgressScreen->activeInHierarchy());
    EXPECT_FALSE(Active("mainMenu"));
    ASSERT_TRUE(Click("OnClickContinueButton"));
    // The same button that merely leaves a running race closes an ended one, and clears the flag
    // both in memory and in the store.
    EXPECT_FALSE(UserData::isLevelRaceInProgress);
    EXPECT_EQ(StoredInt("isLevelRaceInProgress"), 0);
    EXPECT_FALSE(Race().levelRaceProgressScreen->activeSelf());
    EXPECT_TRUE(Active("mainMenu"));
    EXPECT_TRUE(Active("settingButton"));
    EXPECT_FALSE(Active("backButton"));
}

TEST_F(LevelRaceTest, BackAndContinueOfARunningRaceLeaveItRunning) {
    StartFirstRace();
    ASSERT_TRUE(Click("OnClickContinueButton"));
    EXPECT_TRUE(UserData::isLevelRaceInProgress) << "a running race is not closed";
    EXPECT_EQ(StoredInt("isLevelRaceInProgress"), 1);
    EXPECT_TRUE(Active("mainMenu"));
    EXPECT_FALSE(Active("backButton")) << "the hub has no back button";
    ASSERT_TRUE(Click("OnClickLevelRaceButton"));
    ASSERT_TRUE(Click("OnClickBackButton"));
    EXPECT_FALSE(Race().levelRaceProgressScreen->activeSelf());
    EXPECT_TRUE(Active("mainMenu"));
    EXPECT_TRUE(Active("settingButton"));
}

// One draw a minute cannot lift any opponent beyond 30 levels in 30 minutes, so only the clock ends
// this race.
TEST_F(LevelRaceTest, TheClockEndsTheRaceAfterThirtyMinutesAndRunsDownToZero) {
    StartFirstRace();
    // Thirty draws could at most bring one opponent to exactly 30 levels, which makes no mark.
    Race().randomlyAddForNumOfPlayers = 1;
    Run(1);
    EXPECT_EQ(Clock(), "59m:58s");
    // The clock shows 59m:59s less the whole seconds run. After 1799 s that is 3599 - 1799 = 1800,
    // or 30m:00s, and the next second ends the race. A further 1799 s bring the display to zero at
    // 3599 s.
    Run(1799 - 1);
    EXPECT_EQ(Clock(), "30m:00s");
    EXPECT_FALSE(LevelRaceProgress::isRaceEnded);
    Run(1);
    EXPECT_EQ(Clock(), "29m:59s");
    EXPECT_TRUE(LevelRaceProgress::isRaceEnded);
    EXPECT_TRUE(Race().raceEndButtons.empty());
    int opponents = 0;
    for (int slot = 0; slot < 4; ++slot) opponents += Racer(slot).levelsPlayed;
    EXPECT_EQ(opponents, 30) << "one draw at each of 30 minute boundaries";
    Run(1800 - 1);
    EXPECT_EQ(Clock(), "00m:00s");
    EXPECT_FALSE(LogHas("Countdown complete!"));
    // The completion message comes only after the display has reached zero, and the extra seconds
    // also show that the clock does not run below it.
    Run(5);
    EXPECT_EQ(Clock(), "00m:00s");
    EXPECT_TRUE(LogHas("Countdown complete!"));
}

TEST_F(LevelRaceTest, ASecondRaceKeepsTheNamesAndStartsAfresh) {
    StartFirstRace();
    std::vector<std::string> names;
    for (int slot = 0; slot < 5; ++slot) names.push_back(Racer(slot).nameText->text);
    // 30 levels to the target and three marks beyond it end the first race, so that Continue
    // closes it below.
    Levels(2, 33);
    Levels(-1, 4);
    BackToMenu();
    ASSERT_TRUE(Click("OnClickLevelRaceButton"));
    ASSERT_TRUE(Click("OnClickContinueButton"));
    ASSERT_FALSE(UserData::isLevelRaceInProgress);

    Run(3);  // the rewarded ad has loaded
    ASSERT_TRUE(Click("OnClickLevelRaceButton"));
    EXPECT_TRUE(Active("startWithAdText_LevelRace"));
    ASSERT_TRUE(Click("OnClickLevelRaceStartButton"));
    EXPECT_EQ(AdRequests("RaceStart"), 1);
    // The race starts only once the ad has closed, so this waits frame by frame for the flag, for
    // at most 600 frames. The assertion after it catches a wait that ran out.
    for (int i = 0; i < 600 && !UserData::isLevelRaceInProgress; ++i) Frames(1);  // watched and closed
    ASSERT_TRUE(UserData::isLevelRaceInProgress);
    EXPECT_FALSE(LevelRaceProgress::isRaceEnded);
    EXPECT_TRUE(Race().raceEndButtons.empty());
    EXPECT_TRUE(Race().raceStartElements->activeSelf());
    EXPECT_FALSE(EndShown());
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(Racer(slot).nameText->text, names[slot]);
        EXPECT_EQ(Racer(slot).levelsPlayed, 0);
        EXPECT_EQ(Racer(slot).position->text, std::to_string(slot + 1));
    }
    EXPECT_EQ(Clock(), "59m:59s");
    // Only the new clock runs: one draw a minute gives one level in the first minute.
    Race().randomlyAddForNumOfPlayers = 1;
    Run(60);
    int opponents = 0;
    for (int slot = 0; slot < 4; ++slot) opponents += Racer(slot).levelsPlayed;
    EXPECT_EQ(opponents, 1);
    EXPECT_EQ(Clock(), "58m:59s");
}

TEST_F(LevelRaceTest, AWonLevelMovesThePlayerAndTheMenuStandingsShowIt) {
    StartFirstRace();
    Open("Game");
    EXPECT_FALSE(Race().levelRaceProgressScreen->activeSelf());
    // The key wins the level in the game scene, and the race credits the player with it.
    Key("T");
    EXPECT_EQ(Racer(4).levelsPlayed, 1);
    Open("MainMenu");
    auto* block = Get<lotbreak::LevelRaceButtons>("LevelRaceButtons");
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->allButtons->activeInHierarchy());
    ASSERT_EQ(block->raceButtons.size(), 5u);
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        const auto& button = *block->raceButtons[slot];
        EXPECT_EQ(button.nameText->text, Racer(slot).nameText->text);
        // The buttons stay in slot order and only their texts follow the standings. With the
        // player leading, opponents in slots 0 to 3 move down to places 2 to 5.
        EXPECT_EQ(button.posText->text, slot == 4 ? "1" : std::to_string(slot + 2));
        EXPECT_EQ(button.levelText->text, slot == 4 ? "1/30" : "0/30");
    }
}

TEST_F(LevelRaceTest, TheStandingsBlockIsHiddenWithoutARace) {
    Store().SetInt("currentLevelIndex", 5);
    Open("MainMenu");
    auto* block = Get<lotbreak::LevelRaceButtons>("LevelRaceButtons");
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->allButtons->activeSelf());
}

// Only the flag is stored: a relaunch during a race starts it again from nothing with new names.
TEST_F(LevelRaceTest, ARelaunchDuringARaceBeginsItAgain) {
    StartFirstRace();
    const std::string first = Racer(0).nameText->text;
    Levels(-1, 3);
    // After 90 s the old clock would read 58m, so the 59m expected after the relaunch can come
    // only from a new one.
    Run(90);
    Relaunch();
    Open("MainMenu");
    ASSERT_TRUE(UserData::isLevelRaceInProgress);
    EXPECT_TRUE(Race().isTimerStarted);
    EXPECT_EQ(Clock().substr(0, 4), "59m:") << Clock() << ": a full clock since start-up";
    EXPECT_EQ(Racer(4).levelsPlayed, 0);
    EXPECT_NE(Racer(0).nameText->text, first);
    ASSERT_TRUE(Click("OnClickLevelRaceButton"));
    EXPECT_TRUE(Race().levelRaceProgressScreen->activeInHierarchy());
}

TEST_F(LevelRaceTest, ASecondManagerRemovesItselfAndABadSlotIsReported) {
    StartFirstRace();
    LevelRaceProgress* first = LevelRaceProgress::Instance.get();
    engine::GameObject* copy = engine::World::Create("LevelRaceProgress_copy");
    copy->AddComponent<LevelRaceProgress>();
    // Gives the second manager time to start, find the first one in place and remove its own
    // object.
    Frames(2);
    EXPECT_EQ(LevelRaceProgress::Instance.get(), first);
    EXPECT_EQ(engine::World::FindByName("LevelRaceProgress_copy"), nullptr);
    EXPECT_EQ(Rows().size(), 5u);

    // Slots end at 4, so 5 is the first bad one. The call logs the error and credits nobody.
    Race().AddLevel(5);
    EXPECT_TRUE(LogHas("LevelRaceProgress: no racer 5 of 5"));
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(Racer(slot).levelsPlayed, 0);
}

}  // namespace
