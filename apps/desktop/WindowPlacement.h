#pragma once
#include <optional>
#include <string>
#include <vector>

namespace lotbreak {

// Where the window opens: the largest portrait (9:16) window that fits the usable area of the
// display (without panels and docks, with room for the title bar), or the size and position the
// player left it at when that still lies on a display. Pure, so a few display sizes can be tried.
class WindowPlacement {
  public:
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Rect&) const = default;
    };
    static constexpr int kTitleBar = 40;   // room left above the window for its decoration
    static constexpr int kMinWidth = 180;  // the window's minimum size
    static constexpr int kMinHeight = 320;

    // The largest 9:16 window inside `usable` (its title bar included), centred in it.
    static Rect Fit(const Rect& usable);
    // The remembered window when it still fits: moved and shrunk onto the display it overlaps
    // most; else the fitting window on the first display. `displays` are usable areas.
    static Rect Choose(const std::optional<Rect>& remembered, const std::vector<Rect>& displays);

    // The remembered window in `file` (JSON {"x","y","w","h"}); nullopt when absent or unreadable.
    static std::optional<Rect> Load(const std::string& file);
    // Writes it; false when the folder or file cannot be written.
    static bool Save(const std::string& file, const Rect& rect);
};

}  // namespace lotbreak
