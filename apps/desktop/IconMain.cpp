// lotbreak-icon FILE [SIZE]: writes the game's icon as a PNG (the build runs it for the desktop entry).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <iostream>
#include <string>

#include "apps/desktop/AppIcon.h"

// Exits with 2 for bad arguments, 1 when a library does not start or the icon is not written, and
// 0 on success.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: lotbreak-icon FILE [SIZE]\n";
        return 2;
    }
    int size = 256;
    if (argc == 3) {
        try {
            size = std::stoi(argv[2]);
        } catch (const std::exception&) {
            // Zero fails the range check below, so text that is no number gets the same message as
            // a size out of range.
            size = 0;
        }
        if (size < 16 || size > 1024) {
            std::cerr << "lotbreak-icon: SIZE must be 16 to 1024, not " << argv[2] << "\n";
            return 2;
        }
    }
    // TTF_Init returns zero on success, while IMG_Init returns the formats it loaded, so there
    // zero means failure.
    if (TTF_Init() != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::cerr << "lotbreak-icon: " << SDL_GetError() << "\n";
        return 1;
    }
    std::string error;
    bool ok = lotbreak::AppIcon::WritePng(argv[1], size, error);
    if (!ok) std::cerr << "lotbreak-icon: " << error << "\n";
    IMG_Quit();
    TTF_Quit();
    return ok ? 0 : 1;
}
