#include "apps/desktop/Window.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/Screen.h"

namespace lotbreak {
namespace {
const SDL_Color kBackdrop{22, 26, 36, 255};
}

Window::Window(bool devKeys) : input_(devKeys) {
    input_.SetOverlay(&ads_);
}

Window::~Window() {
    // Textures go before their renderer.
    atlas_.Release();
    atlas_.SetRenderer(nullptr);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool Window::Open(int width, int height, std::string& error) {
    // Software rasterising by default: the draw list is made for it, it starts at once and needs no
    // graphics driver's memory. SDL_RENDER_DRIVER still picks another.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    window_ = SDL_CreateWindow("Lotbreak", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    atlas_.SetRenderer(renderer_);
    SyncScreenSize();
    return true;
}

void Window::SyncScreenSize() {
    int w = 0, h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        if (w != width_ || h != height_) dirty_ = true;
        width_ = w;
        height_ = h;
    }
    engine::Screen::width = width_;
    engine::Screen::height = height_;
}

bool Window::PumpEvents(bool acceptInput) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
                minimized_ = true;
                if (onForeground) onForeground(false);
            }
            if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimized_) {  // not after un-maximising
                minimized_ = false;
                if (onForeground) onForeground(true);
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                dirty_ = true;
        }
        if (acceptInput && layer_ && layer_->Handle(e, width_, height_)) {
            dirty_ = true;
            continue;
        }
        if (acceptInput && (!layer_ || !layer_->CoversGame()) && input_.Handle(e, height_)) dirty_ = true;
    }
    SyncScreenSize();
    return open;
}

void Window::Build() {
    list_.Clear();
    list_.Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_), kBackdrop);
    if (!layer_ || !layer_->CoversGame()) {
        board_.Draw(list_, width_, height_);
        ui_.SetPressed(input_.pressedButton());
        ui_.Draw(list_, width_, height_);
        ads_.Draw(list_, width_, height_);
    }
    if (layer_) layer_->Draw(list_, width_, height_);
}

void Window::Rasterise() {
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
    SDL_RenderClear(renderer_);
    list_.Flush(renderer_);
}

void Window::Render(bool force) {
    if (!renderer_) return;
    Build();
    uint64_t hash = list_.Hash();
    if (force || dirty_ || hash != lastHash_) {
        Rasterise();
        SDL_RenderPresent(renderer_);
        ++presented_;
        lastHash_ = hash;
        dirty_ = false;
    }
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
    bool ok =
        s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
    if (ok && IMG_SavePNG(s, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        ok = false;
    }
    if (s) SDL_FreeSurface(s);
    SDL_RenderPresent(renderer_);
    lastHash_ = list_.Hash();
    dirty_ = false;
    atlas_.EndFrame();
    return ok;
}

}  // namespace lotbreak
