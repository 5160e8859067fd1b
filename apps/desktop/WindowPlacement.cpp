/*
 * Finds the rectangle for the desktop window and keeps it between runs. Load turns a JSON file
 * into an optional rectangle, the form Choose takes, and Save writes the same four keys back.
 * Choose keeps a remembered rectangle that overlaps some display, adjusted to lie inside it, and
 * falls back to Fit in the other cases where a display is known. Rectangles describe the window
 * without its title bar, so kTitleBar is added or subtracted wherever one meets a display edge.
 */
#include "apps/desktop/WindowPlacement.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace lotbreak {
namespace {
int Overlap(const WindowPlacement::Rect& a, const WindowPlacement::Rect& b) {
    int w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    int h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

WindowPlacement::Rect WindowPlacement::Fit(const Rect& usable) {
    // Height leads and width follows: a usable area of 1920x1080 at 0,0 gives h = 1040, w = 585, x
    // = 667, y = 40. When that is too wide, width leads instead: 500x1080 gives 500x888 at y =
    // 116. The minimum sizes win over the area, so on a tiny display the window may stick out.
    int h = std::max(kMinHeight, usable.h - kTitleBar);
    int w = h * 9 / 16;
    if (w > usable.w) {
        w = std::max(kMinWidth, usable.w);
        h = w * 16 / 9;
    }
    // The title bar sits above the window's own area.
    int x = usable.x + (usable.w - w) / 2;
    int y = usable.y + kTitleBar + std::max(0, (usable.h - kTitleBar - h) / 2);
    return {x, y, w, h};
}

WindowPlacement::Rect WindowPlacement::Choose(const std::optional<Rect>& remembered,
                                              const std::vector<Rect>& displays) {
    if (displays.empty()) return remembered.value_or(Rect{0, 0, 540, 960});
    if (!remembered || remembered->w < kMinWidth || remembered->h < kMinHeight) return Fit(displays[0]);
    const Rect* best = nullptr;
    int bestOverlap = 0;
    for (const Rect& d : displays)
        if (int o = Overlap(*remembered, d); o > bestOverlap) {
            best = &d;
            bestOverlap = o;
        }
    if (!best) return Fit(displays[0]);
    Rect r = *remembered;
    const Rect& d = *best;
    // Shrinking must come before clamping: std::clamp needs its lower bound not above its upper
    // one, and that holds only once the size fits the display below the title bar.
    r.w = std::min(r.w, d.w);
    r.h = std::min(r.h, d.h - kTitleBar);
    r.x = std::clamp(r.x, d.x, d.x + d.w - r.w);
    r.y = std::clamp(r.y, d.y + kTitleBar, d.y + d.h - r.h);
    return r;
}

std::optional<WindowPlacement::Rect> WindowPlacement::Load(const std::string& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // ends in nullopt below.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    Rect r;
    for (auto [key, field] : {std::pair{"x", &r.x}, {"y", &r.y}, {"w", &r.w}, {"h", &r.h}}) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return std::nullopt;
        auto v = it->get<long long>();
        // The bound keeps sums such as x + w well inside int.
        if (v < -100000 || v > 100000) return std::nullopt;
        *field = static_cast<int>(v);
    }
    return r;
}

bool WindowPlacement::Save(const std::string& file, const Rect& r) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // Written aside and moved over, so a killed process never leaves half a file.
    const std::string part = file + ".part";
    {
        // The inner scope closes the stream before the file is renamed.
        std::ofstream out(part, std::ios::trunc);
        out << nlohmann::json{{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}}.dump() << "\n";
        if (!out) return false;
    }
    std::filesystem::rename(part, file, ec);
    return !ec;
}

}  // namespace lotbreak
