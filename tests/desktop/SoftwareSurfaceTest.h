#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include "apps/desktop/DrawList.h"
#include "engine/ProcessState.h"
#include "engine/Screen.h"

// A fresh process drawing into a 540 x 960 software surface (half the reference size), so tests can
// read back the pixels the window would show.
class SoftwareSurfaceTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        engine::ResetProcessState();
        engine::Screen::width = kWidth;
        engine::Screen::height = kHeight;
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        engine::ResetProcessState();
    }
    // Clears the surface and draws what `list` holds.
    void Present(lotbreak::DrawList& list) {
        SDL_RenderClear(renderer);
        list.Flush(renderer);
        SDL_RenderFlush(renderer);
    }
    Uint32 Pixel(int x, int y) const { return static_cast<Uint32*>(surface->pixels)[y * kWidth + x]; }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};
