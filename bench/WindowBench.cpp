#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include "apps/desktop/DrawList.h"
#include "apps/desktop/Renderer.h"
#include "apps/desktop/SpriteAtlas.h"
#include "apps/desktop/UiRenderer.h"
#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SettingsStore.h"
#include "game/playerdata/UserData.h"

namespace {

// The window's drawing of level 100 (31 cars, two signals) with its HUD, into a 540 x 960 software
// surface, as the window does it.
struct FontLibrary {
    FontLibrary() { TTF_Init(); }
    ~FontLibrary() { TTF_Quit(); }
};

struct BusyBoard {
    FontLibrary fonts;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    lotbreak::SpriteAtlas atlas;
    lotbreak::Renderer board{atlas};
    lotbreak::UiRenderer ui{atlas};
    lotbreak::DrawList list;

    BusyBoard() {
        engine::ResetProcessState();
        engine::SettingsStore::Open(":memory:");
        engine::Content::SetRoot(LOTBREAK_DEFAULT_CONTENT);
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        lotbreak::UserData::currentLevelIndex = 99;
        engine::SceneManager::LoadScene("Game");
        engine::Engine::RunFrames(120);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        atlas.SetRenderer(renderer);
    }
    ~BusyBoard() {
        atlas.Release();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        engine::ResetProcessState();
    }
    void Build() {
        list.Clear();
        list.Rect(0, 0, 540, 960, SDL_Color{22, 26, 36, 255});
        board.Draw(list, 540, 960);
        ui.Draw(list, 540, 960);
    }
};

}  // namespace

// Walking the scene into a draw list (done every frame, even when nothing is rasterised).
static void BM_WindowBuildBusyBoard(benchmark::State& state) {
    BusyBoard b;
    for (auto _ : state) {
        b.Build();
        benchmark::DoNotOptimize(b.list.Hash());
    }
}
BENCHMARK(BM_WindowBuildBusyBoard)->Unit(benchmark::kMicrosecond);

// Rasterising that list with the software renderer (done when the frame changed).
static void BM_WindowRasteriseBusyBoard(benchmark::State& state) {
    BusyBoard b;
    b.Build();
    for (auto _ : state) {
        SDL_RenderClear(b.renderer);
        b.list.Flush(b.renderer);
        SDL_RenderFlush(b.renderer);
    }
}
BENCHMARK(BM_WindowRasteriseBusyBoard)->Unit(benchmark::kMicrosecond);
