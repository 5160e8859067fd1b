#pragma once
#include <SDL.h>

#include <string>

namespace lotbreak {

// The game's icon, drawn by the sprite code: a car leaving a parking bay on a rounded asphalt tile.
// The build writes it as a PNG for the desktop entry; the window sets it as its own icon.
class AppIcon {
  public:
    // A new surface of size × size pixels (ARGB), or null when it cannot be drawn.
    static SDL_Surface* Draw(int size);
    // Draws and writes a PNG; false with `error` set on failure.
    static bool WritePng(const std::string& path, int size, std::string& error);
};

}  // namespace lotbreak
