#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/DrawList.h"
#include "apps/desktop/InputMapper.h"
#include "apps/desktop/KeyMap.h"
#include "apps/desktop/Renderer.h"
#include "apps/desktop/SpriteAtlas.h"
#include "apps/desktop/TestAdOverlay.h"
#include "apps/desktop/UiNavigator.h"
#include "apps/desktop/UiRenderer.h"
#include "apps/desktop/WindowLayer.h"
#include "apps/desktop/WindowPlacement.h"

namespace lotbreak {

// The portrait game window: draws the board, the UI trees and the test ads, and turns window events
// into engine input. A frame is only rasterised when it differs from the one on screen.
class Window {
  public:
    explicit Window(bool devKeys);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens at `rect` (x, y may be SDL_WINDOWPOS_CENTERED), full screen when asked; high-DPI
    // screens draw at their full pixel size.
    bool Open(const WindowPlacement::Rect& rect, bool fullscreen, std::string& error);
    // The usable area of every display (without panels and docks).
    static std::vector<WindowPlacement::Rect> UsableDisplays();
    // The window's size and place when not full screen, to remember for the next start.
    std::optional<WindowPlacement::Rect> WindowedRect() const;
    void ToggleFullscreen();
    bool fullscreen() const;
    // Handles pending events; false once the player closed the window.
    bool PumpEvents(bool acceptInput = true);
    // Draws the current state; presents only when it changed (or when forced).
    void Render(bool force = false);
    // Draws the current state and writes it as a PNG of the window's size.
    bool Screenshot(const std::string& path, std::string& error);
    // Tells the engine the window's size in pixels.
    void SyncScreenSize();

    // Called when the window goes out of the player's sight (focus lost or minimised: false) and
    // comes back (true): the desktop's going to the background and returning.
    std::function<void(bool foreground)> onForeground;
    // Where the screenshot key writes (a folder); empty: the key does nothing.
    std::string screenshotFolder;
    // Keys and pad buttons act on the UI (Escape, Enter, arrows, F11, F12, Ctrl+Q); off in runs a
    // script or the screenshot option drives.
    bool keysActive = true;

    // Back (Escape, pad B) with nothing left to close on screen.
    std::function<void()> onBack;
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
    // The keyboard's or pad's highlight around the focused button.
    void DrawFocus();
    void HandleWindowEvent(const SDL_WindowEvent& e);
    // False when the action asks to quit.
    bool Act(KeyAction action);
    void SaveScreenshotToFolder();
    // Mouse positions come in window points; drawing is in output pixels.
    void ToPixels(SDL_Event& e) const;
    void SetForeground();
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
    // The software renderer draws into the window's own framebuffer, which keeps the last frame:
    // only the changed part of a frame is drawn again.
    bool partialRedraw_ = false;
    std::vector<DrawList::Extent> extents_, lastExtents_;
    std::vector<SDL_Rect> changed_;
    bool dirty_ = true;
    bool minimized_ = false;
    bool focused_ = true;
    bool foreground_ = true;
    UiNavigator navigator_;
    int stick_[2] = {0, 0};  // the left stick's direction per axis
    uint64_t presented_ = 0;
};

}  // namespace lotbreak
