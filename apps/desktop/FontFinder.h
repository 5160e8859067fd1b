#pragma once
#include <string>

namespace lotbreak {

// Finds font files through fontconfig, as the desktop has them installed and configured.
class FontFinder {
  public:
    struct Paths {
        std::string regular, bold, emoji;  // empty: not found
    };
    // DejaVu Sans (or the closest sans-serif the system offers), its bold face, and Noto Color
    // Emoji (only that family: another font would draw empty boxes for the icons).
    static Paths Find();

  private:
    static std::string Match(void* config, const char* pattern, const char* requiredFamily);
};

}  // namespace lotbreak
