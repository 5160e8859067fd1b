/*
 * Runs the menu's small side effects against a scripted device: info screens that hold the board,
 * the low-memory poll and a looping image animation. Some tests put a component on bare objects
 * and fill its fields before the first frame, others open the real scenes. Frames and Run move the
 * time on, and the checks then read what is left behind: static flags such as
 * Vehicle::canTakeInput, sprites, logged messages, and running totals of sounds, events and quit
 * requests.
 */
#include <nlohmann/json.hpp>

#include "game/board/Pedestrian.h"
#include "game/board/Vehicle.h"
#include "game/menu/InfoScreensManager.h"
#include "game/menu/MemoryMonitor.h"
#include "game/menu/UIImageAnimation.h"
#include "game/playerdata/UserData.h"
#include "menu/MenuFixture.h"

namespace {

using lotbreak::MemoryMonitor;
using lotbreak::Pedestrian;
using lotbreak::Vehicle;

constexpr int64_t kMB = 1048576;

class MenuEffectsTest : public GameSceneTest {
  protected:
    // The scripted platform stands in for the device: tests set availableMemory on it and read
    // quitRequests back.
    static engine::ScriptablePlatform& Device() { return engine::ScriptablePlatform::Scripted(); }
    // Starts inactive, so an object found active later was switched on by the component under
    // test.
    static engine::GameObject* Hidden(const std::string& name) {
        auto* g = engine::World::Create(name);
        g->SetActive(false);
        return g;
    }
};

// Three screens, two of them for level 9, and two walkers on the board.
TEST_F(MenuEffectsTest, InfoScreensOfTheLevelHoldTheBoardUntilOneClose) {
    Boot();
    // The index counts from 0 and the entries' levels from 1, so index 8 selects the entries
    // marked 9.
    lotbreak::UserData::currentLevelIndex = 8;
    engine::GameObject* first = Hidden("first");
    engine::GameObject* second = Hidden("second");
    engine::GameObject* other = Hidden("other");
    std::vector<Pedestrian*> walkers;
    for (const char* name : {"Walker_1", "Walker_2"})
        walkers.push_back(engine::World::Create(name)->AddComponent<Pedestrian>());
    auto* manager = engine::World::Create("InfoScreensManager")->AddComponent<lotbreak::InfoScreensManager>();
    // The level 10 entry stands between the two for level 9, so a scan that stopped at the first
    // match or the first mismatch would fail.
    manager->infoScreens = {{first, 9}, {other, 10}, {second, 9}};
    Frames(1);

    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    EXPECT_FALSE(Vehicle::canTakeInput);
    for (auto* w : walkers) EXPECT_FALSE(w->canMove);
    // One sound for each screen opened, not one for the level.
    EXPECT_EQ(SoundsPlayed("infoPanel"), 2);

    // A single close call takes down both screens and gives the board and every walker back.
    manager->OnClickCloseScreen();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_TRUE(Vehicle::canTakeInput);
    for (auto* w : walkers) EXPECT_TRUE(w->canMove);
}

// An entry of the level whose screen is missing from the scene has nothing to close it with: it must
// not freeze the board.
TEST_F(MenuEffectsTest, AnInfoScreenWithoutItsScreenLeavesTheBoardFree) {
    Boot();
    lotbreak::UserData::currentLevelIndex = 8;
    auto* walker = engine::World::Create("Walker_1")->AddComponent<Pedestrian>();
    auto* manager = engine::World::Create("InfoScreensManager")->AddComponent<lotbreak::InfoScreensManager>();
    manager->infoScreens = {{nullptr, 9}};
    Frames(1);
    EXPECT_TRUE(Vehicle::canTakeInput);
    EXPECT_TRUE(walker->canMove);
    EXPECT_EQ(SoundsPlayed("infoPanel"), 0);
    // The message counts entries from 1, so list index 0 is reported as screen 1.
    EXPECT_TRUE(LogHas("InfoScreensManager: info screen 1 of level 9 has no screen"));
}

// The game's own screens stand at the first level with traffic signals and the first with walkers.
TEST_F(MenuEffectsTest, InfoScreensExplainTheFirstSignalAndWalkerLevels) {
    // Returns the lowest level whose file has a non-empty `key`, or 0 if none has. Parsing without
    // exceptions yields a discarded value for a missing or malformed file; contains() is false for
    // that, so the file is passed over.
    auto firstLevelWith = [](const char* key) {
        for (int n = 1; n <= 100; ++n) {
            char file[32];
            std::snprintf(file, sizeof file, "levels/level_%03d.json", n);
            std::ifstream in(engine::Content::PathOf(file));
            auto level = nlohmann::json::parse(in, nullptr, false);
            if (level.contains(key) && !level[key].empty()) return n;
        }
        return 0;
    };
    for (auto [key, level] : {std::pair{"trafficSignals", 15}, std::pair{"pedestrians", 25}}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(firstLevelWith(key), level);
        // Each round needs a new world, but the framework calls SetUp only once per test. The
        // level is stored after SetUp and before Open, so the scene starts with it.
        TearDown();
        SetUp();
        Store().SetInt("currentLevelIndex", level - 1);
        Open("Game");
        const std::string screen = "infoScreen_" + std::to_string(level);
        EXPECT_TRUE(Active(screen));
        EXPECT_FALSE(Vehicle::canTakeInput);
        ASSERT_TRUE(Click("OnClickCloseScreen"));
        EXPECT_FALSE(Active(screen));
        EXPECT_TRUE(Vehicle::canTakeInput);
    }
}

TEST_F(MenuEffectsTest, LowMemoryQuitsAtTheNextCheck) {
    struct Case {
        int64_t bytes;
        bool quits;
    };
    // The limit lies between the last two cases: one byte short of 301 MB still quits, exactly 301
    // MB does not.
    for (Case c : {Case{300 * kMB, true}, Case{301 * kMB - 1, true}, Case{301 * kMB, false}}) {
        SCOPED_TRACE(c.bytes);
        TearDown();
        SetUp();
        Device().availableMemory = c.bytes;
        Boot();
        // The two runs bracket the first check: none by 1.95 s, done by 2.05 s.
        Run(1.95);
        EXPECT_EQ(Device().quitRequests, 0) << "no check before 2 s";
        Run(0.1);
        EXPECT_EQ(Device().quitRequests, c.quits ? 1 : 0);
        EXPECT_EQ(Events("Application_Quit_Due_To_Low_Memory"), c.quits ? 1 : 0);
        EXPECT_FALSE(Active("lowMemoryDialogue"));
    }
}

TEST_F(MenuEffectsTest, WithQuittingOffTheWarningRepeatsWhileMemoryStaysLow) {
    Steer().remoteValues["canForceQuitOnLowMemory"] = false;
    Device().availableMemory = 100 * kMB;
    Boot();
    // The three runs end at 2.05, 4.05 and 6.05 s, each just past one more check.
    Run(2.05);
    EXPECT_TRUE(Active("lowMemoryDialogue"));
    EXPECT_EQ(Events("Notified_About_Low_Memory"), 1);
    Run(2.0);
    EXPECT_EQ(Events("Notified_About_Low_Memory"), 2);
    Device().availableMemory = 900 * kMB;
    Run(2.0);
    // The event count is a running total, so staying at 2 means the check at 6 s sent nothing.
    EXPECT_EQ(Events("Notified_About_Low_Memory"), 2);
    EXPECT_EQ(Device().quitRequests, 0);

    // Click presses only an active button, so this also needs the dialogue to remain up after
    // memory has recovered.
    ASSERT_TRUE(Click("OnClickQuit"));
    EXPECT_EQ(Device().quitRequests, 1);
    EXPECT_EQ(Events("Quit_Button_Pressed_On_Low_Memory"), 1);
}

TEST_F(MenuEffectsTest, ASecondMonitorGoesAndTheFirstKeepsPolling) {
    Open("MainMenu");
    MemoryMonitor* first = MemoryMonitor::Instance.get();
    ASSERT_NE(first, nullptr);
    engine::World::Instantiate(engine::PrefabRef{"MemoryMonitor"});
    Frames(1);
    int monitors = 0;
    // Destroyed objects can still be in the world's list, so they are left out of the count.
    for (engine::GameObject* g : engine::World::Objects())
        monitors += !g->isDestroyed() && g->GetComponent<MemoryMonitor>() != nullptr;
    EXPECT_EQ(monitors, 1);
    EXPECT_EQ(MemoryMonitor::Instance.get(), first);
    Device().availableMemory = 10 * kMB;
    // Longer than the 2 s between checks, so one falls inside the run wherever the timer stood.
    Run(2.1);
    EXPECT_EQ(Device().quitRequests, 1);
}

TEST_F(MenuEffectsTest, ImageAnimationCyclesItsFrames) {
    auto* g = engine::World::Create("blades");
    auto* image = g->AddComponent<engine::Image>();
    auto* animation = g->AddComponent<lotbreak::UIImageAnimation>();
    animation->animationFrames = {"a", "b", "c", "d"};
    Frames(1);
    std::string shown = image->sprite;
    for (int i = 0; i < 4; ++i) {
        Run(0.2);
        shown += image->sprite;
    }
    // The first frame already moves on from "a" to "b"; four steps of 0.2 s then give c, d, a, b,
    // wrapping after the last entry.
    EXPECT_EQ(shown, "bcdab");

    // Paused while its object is inactive, going on from where it was.
    g->SetActive(false);
    Run(1);
    g->SetActive(true);
    // No frame runs after the object is switched on again, so the step from "b" to "c" happens
    // within SetActive itself.
    EXPECT_EQ(image->sprite, "c");
}

TEST_F(MenuEffectsTest, ImageAnimationWithoutFramesStaysStill) {
    auto* g = engine::World::Create("still");
    auto* image = g->AddComponent<engine::Image>();
    // A sprite set beforehand makes any write by the animation visible.
    image->sprite = "gift";
    g->AddComponent<lotbreak::UIImageAnimation>();
    Run(1);
    EXPECT_EQ(image->sprite, "gift");
    EXPECT_TRUE(LogHas("UIImageAnimation on \"still\" has no frames"));
}

}  // namespace
