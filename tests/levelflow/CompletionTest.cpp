// The level-complete flow: the coin reward and its landing, trophies, the level-complete
// interstitial, and leaving the level scene.
#include "LevelFlowFixture.h"
#include "engine/ParticleEffect.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "game/board/CoinAnimation.h"
#include "game/levelflow/LevelSequenceManager.h"

using lotbreak::UserData;

TEST_F(LevelFlowTest, ThreeCoinsLandAtPointFourPointEightAndOnePointTwoSeconds) {
    Play(2);
    Ui()->levelCompleteScreen->SetActive(true);  // the animation lives on the completion screen
    auto* coins = lotbreak::CoinAnimation::instance.get();
    ASSERT_NE(coins, nullptr);
    coins->StartRewardAnimation(3);
    const double start = engine::Time::time;
    struct Step {
        double at;
        int coins;
    };
    for (Step s : {Step{0.38, 0}, Step{0.4, 1}, Step{0.78, 1}, Step{0.8, 2}, Step{1.18, 2}, Step{1.2, 3},
                   Step{3.0, 3}}) {
        while (engine::Time::time < start + s.at) engine::Engine::Step();
        EXPECT_EQ(UserData::coins, s.coins) << "at " << s.at << " s";
    }
    EXPECT_EQ(StoredInt(UserData::prefs_coins), 3);
    EXPECT_EQ(Ui()->successCoinsBarText->text, "3");
}

// Each coin's picture flies from the middle of the screen to the coin bar and is there when the bar
// counts it.
TEST_F(LevelFlowTest, EachCoinFliesToTheBarAndLandsAsItIsCounted) {
    Play(2);
    Key("T");
    for (int i = 0; i < 240 && UserData::coins == 0; ++i) engine::Engine::Step();
    ASSERT_EQ(UserData::coins, 1);
    engine::GameObject* coin = engine::World::FindByName("coinImage_1");
    ASSERT_NE(coin, nullptr);
    auto centre = [](engine::GameObject* g) {
        engine::Rect r = g->GetComponent<engine::RectTransform>()->CanvasRect();
        return engine::Vec2(r.x + r.width / 2, r.y + r.height / 2);
    };
    engine::Vec2 bar = centre(engine::World::FindByName("successCoinsBarIcon"));
    EXPECT_LT(glm::length(centre(coin) - bar), 20.0f) << "the coin is at the bar when it is counted";
    engine::Vec2 start = centre(engine::World::FindByName("startPosition"));
    EXPECT_GT(glm::length(start - bar), 300.0f) << "and it came from afar";
}

// The coin bar reads the balance from the moment the completion screen shows, before a coin lands.
TEST_F(LevelFlowTest, CoinBarShowsTheBalanceWhenTheScreenShows) {
    Play(2, 120);
    Key("T");
    for (int i = 0; i < 120 && !Active("levelCompleteScreen"); ++i) engine::Engine::Step();
    ASSERT_TRUE(Active("levelCompleteScreen"));
    EXPECT_EQ(UserData::coins, 120);
    EXPECT_EQ(Ui()->successCoinsBarText->text, "120");
}

TEST_F(LevelFlowTest, ZeroCoinRewardPlaysNothing) {
    Play(2);
    Ui()->levelCompleteScreen->SetActive(true);
    lotbreak::CoinAnimation::instance->StartRewardAnimation(0);
    Run(2);
    EXPECT_EQ(UserData::coins, 0);
}

// The whole reward reaches the balance, also the part still in flight when the level scene is left,
// and nothing more arrives afterwards.
TEST_F(LevelFlowTest, RewardIsCarsPlusTheBossBonusAndArrivesInFull) {
    struct Case {
        int level;
        int reward;
        const char* successText;
    };
    for (Case c : {Case{11, 153, "3"}, Case{12, 3, "3"}, Case{17, 153, "3"}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SetUp();
        Play(c.level, 100);
        Key("T");
        Run(2);
        EXPECT_EQ(Ui()->successCoinsText->text, c.successText);
        if (c.reward > 100) {
            EXPECT_LT(UserData::coins, 100 + c.reward) << "the bonus is still in flight";
        }
        if (lotbreak::LevelSequenceManager::IsInTrophyLeagueSequence(c.level)) {
            Run(2);  // the league table leads on only through its continue button
            Click("OnClickContinueButton");
        }
        Run(4);
        ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
        EXPECT_EQ(UserData::coins, 100 + c.reward);
        EXPECT_EQ(StoredInt(UserData::prefs_coins), 100 + c.reward);
        EXPECT_EQ(UserData::quest_numOfbossLevelsDone, c.reward > 100 ? 1 : 0) << "boss levels done";
        Run(60);
        EXPECT_EQ(UserData::coins, 100 + c.reward);
        TearDown();
    }
}

TEST_F(LevelFlowTest, CoinsInFlightAreCreditedWhenTheLevelIsLeftEarly) {
    Play(11, 0);
    Key("T");
    Run(1.5);  // a few coins of 153 have landed
    ASSERT_GT(UserData::coins, 0);
    ASSERT_LT(UserData::coins, 10);
    engine::SceneManager::LoadScene("MainMenu");  // the level scene goes away mid-animation
    Frames(2);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(UserData::coins, 153);
    EXPECT_EQ(StoredInt(UserData::prefs_coins), 153);
}

TEST_F(LevelFlowTest, CompletionRunsOncePerAttempt) {
    Play(12, 0);
    Key("T");
    Key("T");
    Ui()->CompleteLevel();
    Run(6);
    EXPECT_EQ(UserData::coins, 3);
    EXPECT_EQ(Events("Level_Complete_Level_12"), 1);
}

TEST_F(LevelFlowTest, TrophiesFollowTheLeagueBossAndMultiplierRules) {
    struct Case {
        int level;
        bool multiplier;
        int reward;
        int added;
    };
    for (Case c : {Case{11, false, 30, 0}, Case{13, false, 10, 0}, Case{14, false, 10, 10},
                   Case{15, true, 20, 20}, Case{17, false, 30, 30}, Case{17, true, 60, 60}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.multiplier ? " with multiplier" : ""));
        SetUp();
        engine::SettingsStore::Current().SetInt(UserData::prefs_usertrophies, 40);
        Play(c.level);
        UserData::isTrophyMultiplierOn = c.multiplier;
        Key("T");
        EXPECT_EQ(Ui()->currentTrophyReward, c.reward);
        EXPECT_EQ(UserData::userTrophies, 40 + c.added);
        EXPECT_EQ(StoredInt(UserData::prefs_usertrophies), 40 + c.added);
        EXPECT_EQ(engine::Log::Contains("Trophies ADDED: " + std::to_string(40 + c.added)), c.added > 0);
        TearDown();
    }
}

TEST_F(LevelFlowTest, LevelCompleteInterstitialFollowsLevelsFiveAndSevenNotSix) {
    struct Case {
        int level;
        bool requested;
    };
    for (Case c : {Case{5, true}, Case{6, false}, Case{7, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SetUp();
        Play(c.level);
        Key("T");
        Run(6);
        EXPECT_EQ(AdRequests("LevelComplete") > 0, c.requested);
        EXPECT_EQ(engine::Log::Contains("Showing Level Complete Ad"), c.requested);
        EXPECT_EQ(Events("Level_Complete_Ad_Shown"), c.requested ? 1 : 0) << "sent when the ad has closed";
        TearDown();
    }
}

TEST_F(LevelFlowTest, CompletionHidesTheControlsShowsTheScreenAndLeavesForTheMenu) {
    Play(2);
    Key("T");
    EXPECT_EQ(Events("Level_Complete_Level_2"), 1);
    for (const char* control : {"settingsButton", "hintButton", "helicopterButton", "skipLevelButton"})
        EXPECT_FALSE(Active(control)) << control;
    EXPECT_FALSE(Ui()->canShowSkipLevel);
    Run(0.45);
    EXPECT_FALSE(Active("levelCompleteScreen"));
    Run(0.1);
    EXPECT_TRUE(Active("levelCompleteScreen"));
    EXPECT_FALSE(Active("successHeading"));
    Run(0.35);
    EXPECT_TRUE(Active("successCoinsBar"));
    EXPECT_TRUE(Active("successHeading"));
    EXPECT_EQ(SoundsPlayed("levelComplete"), 1);
    EXPECT_EQ(SoundsPlayed("multipleCoins"), 1);
    Run(3.1);
    EXPECT_TRUE(Active("loadingScreen"));
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Game");
    EXPECT_EQ(UserData::currentLevelIndex, 1);  // the level map advances it, not the level scene
    Run(1.05);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(UserData::currentLevelIndex, 2);  // once, on the map's first frame
}

TEST_F(LevelFlowTest, CompletedChallengeLevelLeavesTheLevelCounterAsItIs) {
    UseCars(5, 2);
    Play(8, 0, 3, [] {
        UserData::currentChallengeLevelIndex = 5;
        UserData::isChallengeLevel = true;
    });
    ASSERT_EQ(lotbreak::GameManager::currentTotalVehicles, 2) << "the challenge layout is on the board";
    Key("T");
    Run(6);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(UserData::currentLevelIndex, 7);
    EXPECT_EQ(Events("Level_Complete_Level_8"), 1) << "numbers come from the main level counter";
}

// A gift level opens the gift screen; without one in the scene it goes to the menu rather than stop.
TEST_F(LevelFlowTest, GiftLevelOpensTheGiftScreenOrTheMenuWhenThereIsNone) {
    struct Case {
        bool giftScreenPresent;
        const char* scene;
        int giftEvents;
    };
    for (Case c : {Case{true, "Game", 1}, Case{false, "MainMenu", 0}}) {
        SCOPED_TRACE(c.giftScreenPresent ? "gift screen present" : "no gift screen");
        SetUp();
        Play(14);
        if (!c.giftScreenPresent) Ui()->giftScreen = nullptr;
        Key("T");
        Run(2);
        Click("OnClickContinueButton");  // level 14 shows the league table, which leads on
        Run(1.5);
        EXPECT_EQ(engine::SceneManager::activeSceneName(), c.scene);
        EXPECT_EQ(Active("giftScreen"), c.giftScreenPresent);
        EXPECT_EQ(Events("Gift_Screen_Shown"), c.giftEvents);
        TearDown();
    }
}

namespace {
// The level screen draws its children in order: the top-level object under the canvas decides.
int TopLevelIndex(engine::GameObject* g) {
    engine::Transform* t = g->transform();
    while (t->parent() && t->parent()->parent()) t = t->parent();
    return t->GetSiblingIndex();
}
}  // namespace

TEST_F(LevelFlowTest, ConfettiBurstsStayUnderTheLoadingScreen) {
    Play(2);
    Key("T");
    Run(4.2);  // the third burst is playing and the loading screen is up
    ASSERT_TRUE(Active("loadingScreen"));
    const int loading = TopLevelIndex(engine::World::FindByName("loadingScreen"));
    int bursts = 0;
    for (engine::GameObject* g : engine::World::Objects()) {
        if (g->isDestroyed() || !g->GetComponent<engine::ParticleEffect>() || !g->activeInHierarchy())
            continue;
        if (g->name.find("confetti") == std::string::npos) continue;
        ++bursts;
        EXPECT_LT(TopLevelIndex(g), loading) << g->name << " is drawn over the loading screen";
    }
    EXPECT_GE(bursts, 2);
}
