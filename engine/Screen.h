#pragma once

namespace engine {

// Screen size in pixels: 1080 x 1920 headless, the window's size in the window.
class Screen {
  public:
    static inline int width = 1080;
    static inline int height = 1920;
    static void Reset() {
        width = 1080;
        height = 1920;
    }
};

}  // namespace engine
