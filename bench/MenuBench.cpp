#include <benchmark/benchmark.h>

#include "engine/Clock.h"
#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/events/DailyQuestManager.h"
#include "game/events/TrophyLeagueManager.h"
#include "game/menu/MainMenu.h"
#include "game/playerdata/UserData.h"

namespace {

// The menu scene at level 16 with its 70-button map, the league joined and its clock running. The
// league manager comes with the start-up scene and is kept; without a boot it is made here.
void OpenMenu() {
    engine::ResetProcessState();
    engine::SettingsStore::Open(":memory:");
    engine::Content::SetRoot(LOTBREAK_DEFAULT_CONTENT);
    auto& store = engine::SettingsStore::Current();
    store.SetInt("isTrophyOn", 1);
    store.SetFloat("RemainingTime", 400000);
    store.SetString("StartTime", lotbreak::TrophyLeagueManager::FormatStartTime(engine::Clock::LocalNow()));
    lotbreak::UserData::currentLevelIndex = 15;
    lotbreak::UserData::isTrophyOn = true;
    engine::World::Instantiate(engine::PrefabRef{"TrophyLeagueManager"});
    engine::SceneManager::LoadScene("MainMenu");
    engine::Engine::RunFrames(3);
}

// One frame of the menu sitting idle: map layout, the league clock's text and its store writes.
void BM_MenuIdleFrame(benchmark::State& state) {
    OpenMenu();
    for (auto _ : state) engine::Engine::Step();
    engine::ResetProcessState();
}
BENCHMARK(BM_MenuIdleFrame)->Unit(benchmark::kMicrosecond);

// Building the 99 league rows with their names (done once per trophy change).
void BM_LeagueTableRebuild(benchmark::State& state) {
    OpenMenu();
    auto* league = lotbreak::TrophyLeagueManager::Instance.get();
    if (!league) {
        state.SkipWithError("no league manager in the menu");
        return;
    }
    for (auto _ : state) {
        league->SpawnPeople();
        engine::Engine::Step();  // the old rows go at the end of the frame
    }
    engine::ResetProcessState();
}
BENCHMARK(BM_LeagueTableRebuild)->Unit(benchmark::kMicrosecond);

// A frame with the challenge panel open: its 50 rows laid out and scrolled.
void BM_ChallengeListFrame(benchmark::State& state) {
    OpenMenu();
    if (auto* menu = lotbreak::MainMenu::Instance.get()) menu->OnClickChallengeModeButton();
    engine::Engine::RunFrames(2);
    for (auto _ : state) engine::Engine::Step();
    engine::ResetProcessState();
}
BENCHMARK(BM_ChallengeListFrame)->Unit(benchmark::kMicrosecond);

// Showing the quest screen: its six rows rebuilt from the store, the bar and the countdown.
void BM_QuestScreenShow(benchmark::State& state) {
    OpenMenu();
    auto* quests = lotbreak::DailyQuestManager::Instance.get();
    for (auto _ : state) {
        quests->Init();
        engine::Engine::Step();  // the old rows go at the end of the frame
    }
    engine::ResetProcessState();
}
BENCHMARK(BM_QuestScreenShow)->Unit(benchmark::kMicrosecond);

// Loading the menu scene: the panels, the 70-button map and the 50 challenge rows.
void BM_MenuSceneLoad(benchmark::State& state) {
    for (auto _ : state) OpenMenu();
    engine::ResetProcessState();
}
BENCHMARK(BM_MenuSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
