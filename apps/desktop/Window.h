#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

#include "apps/desktop/DrawList.h"
#include "apps/desktop/InputMapper.h"
#include "apps/desktop/Renderer.h"
#include "apps/desktop/SpriteAtlas.h"
#include "apps/desktop/TestAdOverlay.h"
#include "apps/desktop/UiRenderer.h"
#include "apps/desktop/WindowLayer.h"

namespace lotbreak {

// The portrait game window: draws the board, the UI trees and the test ads, and turns window events
// into engine input. A frame is only rasterised when it differs from the one on screen.
class Window {
  public:
    explicit Window(bool devKeys);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Open(int width, int height, std::string& error);
    // Handles pending events; false once the player closed the window.
    bool PumpEvents(bool acceptInput = true);
    // Draws the current state; presents only when it changed (or when forced).
    void Render(bool force = false);
    // Draws the current state and writes it as a PNG of the window's size.
    bool Screenshot(const std::string& path, std::string& error);
    // Tells the engine the window's size in pixels.
    void SyncScreenSize();

    // Called when the window is minimised (false) and brought back (true): the desktop's going to the
    // background and returning.
    std::function<void(bool foreground)> onForeground;

    // A screen of the window's own over (or instead of) the game; null for none.
    void SetLayer(WindowLayer* layer) {
        layer_ = layer;
        dirty_ = true;
    }
    SpriteAtlas& atlas() { return atlas_; }

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t framesPresented() const { return presented_; }

  private:
    void Build();
    void Rasterise();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SpriteAtlas atlas_;
    Renderer board_{atlas_};
    UiRenderer ui_{atlas_};
    TestAdOverlay ads_{atlas_};
    InputMapper input_;
    WindowLayer* layer_ = nullptr;
    DrawList list_;
    int width_ = 0, height_ = 0;
    uint64_t lastHash_ = 0;
    bool dirty_ = true;
    bool minimized_ = false;
    uint64_t presented_ = 0;
};

}  // namespace lotbreak
