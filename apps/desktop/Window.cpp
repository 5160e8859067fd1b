/*
 * Runs one SDL window from event to pixel. PumpEvents drains the queue, offers input first to an
 * optional layer, then to the key actions, then to the input mapper, while Build turns the current
 * state into a draw list that Render puts on screen. A hash of that list and a dirty flag decide
 * whether a frame is rasterised at all, and the extents of the last frame decide how much of it.
 * Open has to succeed before anything can be drawn, since Render and Screenshot give up without a
 * renderer.
 */
#include "apps/desktop/Window.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "apps/desktop/AppIcon.h"
#include "engine/Log.h"
#include "engine/Screen.h"

namespace lotbreak {
namespace {
// Shared by the list's base rectangle, the full clear and the wipe of a changed box, so partly and
// fully redrawn frames come out on the same ground.
const SDL_Color kBackdrop{22, 26, 36, 255};
}

// The mapper is given the address of a member, which stays valid because the window can't be
// copied and `ads_` is declared before `input_`, so it is destroyed after it.
Window::Window(bool devKeys) : input_(devKeys) {
    input_.SetOverlay(&ads_);
}

Window::~Window() {
    // Textures go before their renderer.
    atlas_.Release();
    atlas_.SetRenderer(nullptr);
    // Either handle is null when Open was never called or failed part way. The renderer goes
    // before the window it draws into.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

// On failure `error` is filled and whatever was already created stays with the object until the
// destructor frees it.
bool Window::Open(const WindowPlacement::Rect& rect, bool fullscreen, std::string& error) {
    // Software rasterising by default: the draw list is made for it, it starts at once and needs no
    // graphics driver's memory. SDL_RENDER_DRIVER still picks another.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    // Default priority lets an environment variable of the same name win. Both hints have to be
    // set before the renderer is created.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Lotbreak", rect.x, rect.y, rect.w, rect.h, flags);
    if (!window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight);
    if (SDL_Surface* icon = AppIcon::Draw(128)) {
        // SDL keeps its own copy of the icon, so the surface can be freed at once.
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    // Second try without vsync, naming the software renderer outright.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info;
    // Asks the renderer that was really created, as the hint may have been overridden. Other
    // drivers don't promise to keep the last frame after a present, so they redraw in full.
    partialRedraw_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                     std::strcmp(info.name, "software") == 0;
    if (!renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    atlas_.SetRenderer(renderer_);
    // Gives the first Render a real size instead of 0 x 0.
    SyncScreenSize();
    return true;
}

std::vector<WindowPlacement::Rect> Window::UsableDisplays() {
    std::vector<WindowPlacement::Rect> out;
    // SDL reports failure as a negative count, which skips the loop and returns an empty list.
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

bool Window::fullscreen() const {
    // The desktop flag contains the plain full-screen bit, so the non-zero test holds for both
    // kinds of full screen.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::optional<WindowPlacement::Rect> Window::WindowedRect() const {
    if (!window_ || fullscreen() ||
        (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
        return std::nullopt;
    WindowPlacement::Rect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.w, &r.h);
    return r;
}

void Window::ToggleFullscreen() {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        engine::Log::Warning(std::string("Full screen is not available: ") + SDL_GetError());
    dirty_ = true;
}

void Window::SyncScreenSize() {
    int w = 0, h = 0;
    // A failed query or an empty size keeps the last good one. The comparison has to come before
    // the new size is stored, or a resize would never mark the frame dirty.
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        if (w != width_ || h != height_) dirty_ = true;
        width_ = w;
        height_ = h;
    }
    engine::Screen::width = width_;
    engine::Screen::height = height_;
}

void Window::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            minimized_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        default:
            break;
    }
    SetForeground();
    // These events can leave the screen without a valid picture though the draw list, and so its
    // hash, is unchanged.
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_EXPOSED ||
        e.event == SDL_WINDOWEVENT_RESTORED)
        dirty_ = true;
}

void Window::SetForeground() {
    // Minimising also takes the focus away; the game hears one change either way.
    bool foreground = focused_ && !minimized_;
    // Minimising may bring two events: the first one flips the state and calls back, the second
    // finds it already false and stops here. Coming back needs both flags right again.
    if (foreground == foreground_) return;
    foreground_ = foreground;
    if (onForeground) onForeground(foreground);
}

void Window::ToPixels(SDL_Event& e) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0 || (w == width_ && h == height_)) return;
    // With a 540 x 960 window and 1080 x 1920 output both factors are 2, so a click at (100, 50)
    // becomes (200, 100).
    const float sx = static_cast<float>(width_) / static_cast<float>(w);
    const float sy = static_cast<float>(height_) / static_cast<float>(h);
    auto scale = [](Sint32& v, float f) { v = static_cast<Sint32>(static_cast<float>(v) * f); };
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        scale(e.button.x, sx);
        scale(e.button.y, sy);
    } else if (e.type == SDL_MOUSEMOTION) {
        scale(e.motion.x, sx);
        scale(e.motion.y, sy);
    } else if (e.type == SDL_MOUSEWHEEL) {
        scale(e.wheel.mouseX, sx);
        scale(e.wheel.mouseY, sy);
    }
}

bool Window::Act(KeyAction action) {
    switch (action) {
        case KeyAction::Quit:
            return false;
        case KeyAction::Fullscreen:
            ToggleFullscreen();
            break;
        case KeyAction::Screenshot:
            SaveScreenshotToFolder();
            break;
        case KeyAction::Back:
            // The navigator gets the first chance; `onBack` runs only when it had nothing to go
            // back from.
            if (!navigator_.Back() && onBack) onBack();
            break;
        case KeyAction::Confirm:
            navigator_.Confirm();
            break;
        case KeyAction::Up:
            navigator_.Move(0, 1);
            break;
        case KeyAction::Down:
            navigator_.Move(0, -1);
            break;
        case KeyAction::Left:
            navigator_.Move(-1, 0);
            break;
        case KeyAction::Right:
            navigator_.Move(1, 0);
            break;
        case KeyAction::Next:
            navigator_.Next(1);
            break;
        case KeyAction::Previous:
            navigator_.Next(-1);
            break;
        case KeyAction::None:
            break;
    }
    dirty_ = true;
    return true;
}

void Window::SaveScreenshotToFolder() {
    if (screenshotFolder.empty()) {
        std::cerr << "lotbreak: no pictures folder (neither XDG_PICTURES_DIR nor HOME is set)\n";
        return;
    }
    std::error_code ec;
    // The error code isn't checked here: if the folder can't be made, writing the PNG fails and
    // that is what gets reported.
    std::filesystem::create_directories(screenshotFolder, ec);
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", std::localtime(&now));
    std::string path = screenshotFolder + "/lotbreak_" + stamp + ".png";
    // Shots within the same second get _2, _3 and so on instead of overwriting each other.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = screenshotFolder + "/lotbreak_" + stamp + "_" + std::to_string(n) + ".png";
    std::string error;
    if (Screenshot(path, error))
        std::cout << "lotbreak: screenshot saved to " << path << std::endl;
    else
        std::cerr << "lotbreak: " << error << "\n";
}

// Closing doesn't end the loop, so the queue is still emptied. Without `acceptInput`, window
// events, quitting and pads being plugged in or out are handled all the same.
bool Window::PumpEvents(bool acceptInput) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
            HandleWindowEvent(e.window);
        }
        // `which` is a device index when a pad is added but an instance id when it is removed,
        // hence the lookup before closing.
        if (e.type == SDL_CONTROLLERDEVICEADDED) SDL_GameControllerOpen(e.cdevice.which);
        if (e.type == SDL_CONTROLLERDEVICEREMOVED)
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
                SDL_GameControllerClose(pad);
        if (!acceptInput) continue;
        ToPixels(e);
        // A layer of the window's own sees events first; one that covers the game keeps them all.
        if (layer_ && (layer_->Handle(e, width_, height_) || layer_->CoversGame())) {
            dirty_ = true;
            continue;
        }
        // Stick motion goes apart from the other keys because its action depends on the direction
        // kept in `stick_`. It ends here even when it yields no action.
        if (keysActive && e.type == SDL_CONTROLLERAXISMOTION) {
            if (KeyAction action = KeyMap::StickAction(e.caxis, stick_); action != KeyAction::None)
                Act(action);
            continue;
        }
        if (keysActive)
            if (KeyAction action = KeyMap::ActionOf(e); action != KeyAction::None) {
                if (!Act(action)) open = false;
                continue;
            }
        // A pointer takes over from the keyboard's highlight.
        if (e.type == SDL_MOUSEBUTTONDOWN) navigator_.ClearFocus();
        if (input_.Handle(e, height_)) dirty_ = true;
    }
    SyncScreenSize();
    return open;
}

// Later entries cover earlier ones: backdrop, board, UI, focus ring, ads, then the layer. The
// pressed button must be set before the UI is drawn.
void Window::Build() {
    list_.Clear();
    list_.Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_), kBackdrop);
    if (!layer_ || !layer_->CoversGame()) {
        board_.Draw(list_, width_, height_);
        ui_.SetPressed(input_.pressedButton());
        ui_.Draw(list_, width_, height_);
        DrawFocus();
        ads_.Draw(list_, width_, height_);
    }
    if (layer_) layer_->Draw(list_, width_, height_);
}

void Window::DrawFocus() {
    engine::Button* b = navigator_.focused();
    if (!b) return;
    UiNavigator::Box box = UiNavigator::ScreenBox(b);
    const float pad = 6, thick = 4;
    // The box has y up from the window's bottom, the list y down. With height 1920, a box at y 100
    // and 80 high gives 1920 - 180 - 6 = 1734 for the top edge, and a ring 92 high.
    const float x = box.x - pad, y = static_cast<float>(height_) - (box.y + box.h) - pad;
    const float w = box.w + 2 * pad, h = box.h + 2 * pad;
    const SDL_Color ring = Rgba(255, 214, 64);
    list_.Rect(x, y, w, thick, ring);
    list_.Rect(x, y + h - thick, w, thick, ring);
    list_.Rect(x, y, thick, h, ring);
    list_.Rect(x + w - thick, y, thick, h, ring);
}

void Window::Rasterise() {
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
    SDL_RenderClear(renderer_);
    list_.Flush(renderer_);
}

void Window::Render(bool force) {
    if (!renderer_) return;
    Build();
    // The list is built on every call, since only its hash tells whether anything visible changed.
    uint64_t hash = list_.Hash();
    if (force || dirty_ || hash != lastHash_) {
        list_.Extents(extents_);
        // A partial redraw relies on the last frame still being intact on screen, which a forced
        // or dirty frame can't assume.
        if (partialRedraw_ && !force && !dirty_ &&
            DrawList::ChangedBoxes(extents_, lastExtents_, width_, height_, changed_)) {
            for (const SDL_Rect& box : changed_) {
                // Each box is clipped, wiped and drawn afresh; without the wipe, translucent parts
                // would blend over their own old pixels.
                SDL_RenderSetClipRect(renderer_, &box);
                SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(renderer_, &box);
                list_.Flush(renderer_, box);
            }
        } else {
            Rasterise();
        }
        // The extents must always describe the frame on screen, because the next partial redraw is
        // worked out against them.
        lastExtents_.swap(extents_);
        SDL_RenderPresent(renderer_);
        ++presented_;
        lastHash_ = hash;
        dirty_ = false;
    }
    // Runs for skipped frames too, so the atlas sees the end of every built frame.
    atlas_.EndFrame();
}

bool Window::Screenshot(const std::string& path, std::string& error) {
    if (!renderer_) {
        error = "no window";
        return false;
    }
    Build();
    Rasterise();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    // The pixels are read before the present, after which the back buffer's content is no longer
    // defined.
    bool ok =
        s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
    if (ok && IMG_SavePNG(s, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        ok = false;
    }
    if (s) SDL_FreeSurface(s);
    SDL_RenderPresent(renderer_);
    // This frame is now the one on screen, so hash and extents are recorded together and the next
    // Render can skip or patch it.
    lastHash_ = list_.Hash();
    list_.Extents(lastExtents_);
    dirty_ = false;
    atlas_.EndFrame();
    return ok;
}

}  // namespace lotbreak
