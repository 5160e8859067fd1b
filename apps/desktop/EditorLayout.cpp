#include "apps/desktop/EditorLayout.h"

#include <algorithm>

namespace lotbreak {

namespace {
constexpr float kMargin = 0.15f;  // lot units around the framed rectangle
}

EditorLayout::EditorLayout(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    scale_ = std::clamp(std::min(w / 540.0f, h / 960.0f), 0.5f, 3.0f);
    const float pad = 8 * scale_;
    const float rowH = 48 * scale_;
    title_ = {0, 0, w, 56 * scale_};
    // Two rows of buttons at the bottom, the panel above them, the lot in what is left; on a tall
    // window the panel takes the height the lot cannot use, for more of the checker's faults.
    const float rowsTop = h - 2 * rowH - 3 * pad;
    const float spanX = 2 * static_cast<float>(kFrameHalfX) + 2 * kMargin;
    const float spanZ = 2 * static_cast<float>(kFrameHalfZ) + 2 * kMargin;
    const float lotTop = title_.h + pad;
    const float minPanel = 172 * scale_, maxPanel = 330 * scale_;
    unit_ = std::max(1.0f, std::min((w - 2 * pad) / spanX, (rowsTop - minPanel - 2 * pad - lotTop) / spanZ));
    const float panelH = std::clamp(rowsTop - 2 * pad - lotTop - spanZ * unit_, minPanel, maxPanel);
    panel_ = {pad, rowsTop - pad - panelH, w - 2 * pad, panelH};
    const float lotBottom = panel_.y - pad;
    lot_ = {(w - spanX * unit_) / 2, lotTop + (lotBottom - lotTop - spanZ * unit_) / 2, spanX * unit_,
            spanZ * unit_};
    centre_ = {lot_.x + lot_.w / 2, lot_.y + lot_.h / 2};

    const Action rows[2][6] = {
        {Action::Forward, Action::Left, Action::Right, Action::Reverse, Action::Signal, Action::Walker},
        {Action::Turn, Action::Delete, Action::Undo, Action::Redo, Action::Play, Action::Save}};
    const float bw = (w - 7 * pad) / 6;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c)
            buttons_.push_back(
                {rows[r][c], {pad + c * (bw + pad), rowsTop + pad + r * (rowH + pad), bw, rowH}});
    // The level's name in the title bar is a button too.
    buttons_.push_back(
        {Action::Rename, {w * 0.22f, title_.y + 6 * scale_, w * 0.56f, title_.h - 12 * scale_}});
}

const EditorLayout::Button* EditorLayout::ButtonAt(float x, float y) const {
    const SDL_FPoint p{x, y};
    for (const auto& b : buttons_)
        if (SDL_PointInFRect(&p, &b.rect)) return &b;
    return nullptr;
}

SDL_FPoint EditorLayout::ToPixels(glm::dvec2 world) const {
    return {centre_.x + static_cast<float>(world.x) * unit_, centre_.y - static_cast<float>(world.y) * unit_};
}

glm::dvec2 EditorLayout::ToWorld(float x, float y) const {
    return {(x - centre_.x) / unit_, (centre_.y - y) / unit_};
}

bool EditorLayout::InLot(float x, float y) const {
    const SDL_FPoint p{x, y};
    return SDL_PointInFRect(&p, &lot_);
}

}  // namespace lotbreak
