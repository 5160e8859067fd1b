/*
 * Paints the icon off screen: a software renderer is bound to a fresh surface, the shapes are
 * collected in a DrawList together with one emoji from a SpriteAtlas, and a single flush puts them
 * on the surface. No window is needed. WritePng saves the drawn surface and frees it, while other
 * callers of Draw own the surface and must free it themselves.
 */
#include "apps/desktop/AppIcon.h"

#include <SDL_image.h>

#include <array>

#include "apps/desktop/DrawList.h"
#include "apps/desktop/SpriteAtlas.h"

namespace lotbreak {

SDL_Surface* AppIcon::Draw(int size) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Clearing to alpha 0 leaves the area outside the tile's rounded corners transparent.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    {
        SpriteAtlas atlas;
        atlas.SetRenderer(renderer);
        DrawList list;
        const float s = static_cast<float>(size);
        // Positions are given on a 256-unit grid and scaled: at size 64, u is 0.25 and the 48-unit
        // corner radius becomes 12 pixels.
        const float u = s / 256;
        list.RoundedRect(8 * u, 8 * u, 240 * u, 240 * u, 48 * u, Rgba(70, 78, 96), Rgba(44, 50, 64));
        // Two bay lines and the way out, as the board draws them.
        const SDL_Color line = Rgba(236, 240, 246, 220);
        list.Rect(52 * u, 40 * u, 8 * u, 120 * u, line);
        list.Rect(196 * u, 40 * u, 8 * u, 120 * u, line);
        list.Rect(52 * u, 40 * u, 152 * u, 8 * u, line);
        atlas.DrawEmoji(list, "\xF0\x9F\x9A\x97", {60 * u, 70 * u, 136 * u, 136 * u});  // a car
        list.Polygon(
            std::array<SDL_FPoint, 3>{SDL_FPoint{100 * u, 212 * u}, {156 * u, 212 * u}, {128 * u, 240 * u}}
                .data(),
            3, Rgba(255, 196, 40));
        list.Flush(renderer);
        SDL_RenderPresent(renderer);
        // The atlas lets go while the renderer still exists, since SDL textures belong to their
        // renderer.
        atlas.Release();
        atlas.SetRenderer(nullptr);
    }
    SDL_DestroyRenderer(renderer);
    return surface;
}

bool AppIcon::WritePng(const std::string& path, int size, std::string& error) {
    SDL_Surface* s = Draw(size);
    if (!s) {
        error = std::string("cannot draw the icon: ") + SDL_GetError();
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) error = "cannot write " + path + ": " + IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace lotbreak
