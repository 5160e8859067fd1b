/*
 * Paints one frame of the level editor from the screen's state into a draw list, without changing
 * the level. Draw is the way in: it stores the layout pointer and rebuilds the set of faulted
 * names, and the private drawing methods depend on both, so they must be called from inside it.
 * Object positions get the level's own position added and then go through the layout's ToPixels.
 * Sizes on the lot are multiplied by the layout's unit, while text and panels use its scale.
 * Shapes are layered by call order, so moving a call changes what covers what.
 */
#include "apps/desktop/EditorPainter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "apps/desktop/EditorScreen.h"
#include "apps/desktop/Renderer.h"
#include "apps/desktop/SpriteAtlas.h"
#include "levelkit/LotGeometry.h"

namespace lotbreak {

namespace {

constexpr float kPi = 3.14159265f;
const SDL_Color kBackdrop{22, 26, 36, 255};
const SDL_Color kAsphalt{44, 48, 56, 255};
const SDL_Color kLot{56, 61, 70, 255};
const SDL_Color kPaint{226, 230, 236, 255};
const SDL_Color kText{236, 240, 246, 255};
const SDL_Color kMuted{150, 160, 178, 255};
const SDL_Color kGood{74, 222, 128, 255};
const SDL_Color kBad{248, 92, 92, 255};
const SDL_Color kSelect{255, 214, 64, 255};
// CarColor takes the entry count from sizeof, so colours can be added here, but a new count moves
// existing names to other colours.
const SDL_Color kCarColors[] = {{229, 72, 77, 255},  {59, 130, 246, 255}, {245, 197, 66, 255},
                                {34, 170, 94, 255},  {168, 85, 247, 255}, {245, 140, 30, 255},
                                {20, 184, 166, 255}, {236, 72, 153, 255}};

// Hashes the name with 32-bit FNV-1a and takes the remainder by the palette size, so a car keeps
// its colour when its index changes. Different names can share a colour. Unsigned arithmetic
// wraps, and reading bytes as unsigned char keeps non-ASCII names from being sign-extended. An
// empty name leaves the start value, and 2166136261 % 8 picks entry 5.
SDL_Color CarColor(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return kCarColors[h % (sizeof(kCarColors) / sizeof(kCarColors[0]))];
}

// The format must hold exactly one conversion for a double. Output longer than 31 characters is
// cut, since snprintf keeps room for the terminator.
std::string Fixed(double v, const char* format = "%.1f") {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// Drops the height: the plan view works in world x and z, so the y of the result holds z.
glm::dvec2 Flat(const glm::dvec3& p) {
    return {p.x, p.z};
}

const char* ActionLabel(EditorLayout::Action a) {
    using A = EditorLayout::Action;
    // Rename has no label because DrawTitle paints that button as the level's name. The return
    // after the switch covers values outside the enum.
    switch (a) {
        case A::Forward:
            return "Forward";
        case A::Left:
            return "Left";
        case A::Right:
            return "Right";
        case A::Reverse:
            return "Reverse";
        case A::Signal:
            return "\U0001F6A6 Signal";
        case A::Walker:
            return "\U0001F6B6 Walker";
        case A::Turn:
            return "Turn";
        case A::Delete:
            return "Delete";
        case A::Undo:
            return "Undo";
        case A::Redo:
            return "Redo";
        case A::Play:
            return "\u25B6 Play";
        case A::Save:
            return "Save";
        case A::Rename:
            return "";
    }
    return "";
}

// The route type a kind button shows.
int ArrowOf(EditorLayout::Action a, RouteType current) {
    using A = EditorLayout::Action;
    switch (a) {
        case A::Forward:
            return static_cast<int>(RouteType::Forward);
        case A::Left:
            return static_cast<int>(RouteType::Left);
        case A::Right:
            return static_cast<int>(RouteType::Right);
        case A::Reverse:
            // One button serves both reverse kinds. It shows ReverseLeft only while that is the
            // current kind, and ReverseRight otherwise.
            return static_cast<int>(current == RouteType::ReverseLeft ? RouteType::ReverseLeft
                                                                      : RouteType::ReverseRight);
        default:
            // Marks a button without an arrow; DrawButtons tests for >= 0.
            return -1;
    }
}

}  // namespace

float EditorPainter::Text(DrawList& list, const std::string& text, float px, bool bold, float x, float y,
                          float width, int align, SDL_Color color) {
    // Empty text takes no height, so a caller that adds the result to its y stays where it was.
    if (text.empty()) return 0;
    // The size is rounded to whole pixels with a floor of 6, and the width is at least 1, so a
    // tiny window still asks the atlas for a usable block.
    const auto& block = atlas_.Text(text, std::max(6, static_cast<int>(std::lround(px))), bold,
                                    std::max(1, static_cast<int>(width)), align);
    // With x = 100, width = 200 and a block 80 wide, left is 100, 160 or 220 for align 0, 1 or 2.
    // Rounding puts the block on a whole pixel.
    const float left = std::round(align == 0   ? x
                                  : align == 1 ? x + (width - block.w) / 2
                                               : x + width - block.w);
    // Tinted pieces take the text colour. The others are drawn with white so they keep their own
    // colours and follow only the alpha.
    for (const auto& piece : block.pieces)
        list.Texture(piece.texture, left + piece.x, std::round(y) + piece.y, piece.w, piece.h,
                     piece.tinted ? color : SDL_Color{255, 255, 255, color.a});
    return static_cast<float>(block.h);
}

void EditorPainter::Draw(DrawList& list, const EditorLayout& layout) {
    // Borrowed for this call only: EditorScreen::Draw passes a temporary layout, so the pointer
    // must not be used once Draw has returned.
    layout_ = &layout;
    faulted_.clear();
    // Faults are matched by object name, so cars, signals and walkers share one set, and objects
    // with equal names are marked together. A fault that names no object shows only in the panel.
    for (const auto& f : screen_.figures().faults)
        if (!f.object.empty()) faulted_.insert(f.object);
    if (!screen_.figures().stuckCar.empty()) faulted_.insert(screen_.figures().stuckCar);
    list.Rect(0, 0, layout.title().w, 1e5f, kBackdrop);
    DrawTitle(list);
    DrawLot(list);
    // Objects near the edge, or dragged past it, are cut at the lot so they cannot cover the
    // title, panel or buttons. The clip must be lifted again before the panel is drawn.
    SDL_Rect clip{static_cast<int>(layout.lot().x), static_cast<int>(layout.lot().y),
                  static_cast<int>(layout.lot().w), static_cast<int>(layout.lot().h)};
    list.SetClip(&clip);
    DrawWalkers(list);
    DrawSignals(list);
    // Drawn before the cars, so the route line starts from under its car instead of crossing the
    // arrow.
    DrawPreview(list);
    DrawCars(list);
    list.SetClip(nullptr);
    DrawPanel(list);
    DrawButtons(list);
}

void EditorPainter::DrawTitle(DrawList& list) {
    const float s = layout_->scale();
    const SDL_FRect& t = layout_->title();
    list.Gradient(t.x, t.y, t.w, t.h, SDL_Color{40, 46, 62, 255}, SDL_Color{30, 35, 48, 255});
    // Text reports its height only after drawing, so centring uses an estimate: 22 * s for a line
    // of 17 * s text.
    Text(list, "\u270E Editor", 17 * s, true, 10 * s, t.y + (t.h - 22 * s) / 2, t.w * 0.2f, 0, kMuted);
    // Relies on the layout placing the Rename button last. Its rectangle is the name field, which
    // DrawButtons skips in turn.
    const auto& name = layout_->buttons().back().rect;
    list.RoundedRect(name.x, name.y, name.w, name.h, name.h / 2, SDL_Color{58, 66, 88, 255},
                     SDL_Color{50, 57, 76, 255});
    if (screen_.renaming()) list.Rect(name.x + 6, name.y + name.h - 5 * s, name.w - 12, 2 * s, kSelect);
    // While renaming, the draft is shown with a bar as the caret; the level keeps its old name
    // until the rename is finished.
    const std::string shown = screen_.renaming() ? screen_.nameDraft() + "|" : screen_.editor().Level().name;
    Text(list, shown, 22 * s, true, name.x, name.y + (name.h - 28 * s) / 2, name.w, 1, kText);
    const std::string file =
        screen_.file().empty() ? "not saved" : std::filesystem::path(screen_.file()).filename().string();
    Text(list, file, 14 * s, false, t.w * 0.79f, t.y + (t.h - 18 * s) / 2, t.w * 0.2f, 2, kMuted);
}

void EditorPainter::DrawLot(DrawList& list) {
    const SDL_FRect& lot = layout_->lot();
    const float u = layout_->unit();
    list.RoundedRect(lot.x, lot.y, lot.w, lot.h, 10 * layout_->scale(), kAsphalt, kAsphalt);
    using G = LotGeometry;
    // The top-left pixel of the grid is its smallest x and largest z, because z grows up the
    // screen while pixel y grows down.
    const SDL_FPoint a = layout_->ToPixels({G::kX0, G::kZ0 + G::kRows * G::kCell});
    const float lw = G::kCols * G::kCell * u, lh = G::kRows * G::kCell * u;
    list.Rect(a.x, a.y, lw, lh, kLot);
    // Cell lines, faint, so a car's two cells read at a glance.
    const SDL_Color line = WithAlpha(kPaint, 0.16f);
    // One line more than there are columns, so the last cell is closed too; the rows do the same.
    for (int c = 0; c <= G::kCols; ++c) list.Rect(a.x + c * G::kCell * u, a.y, 1, lh, line);
    for (int r = 0; r <= G::kRows; ++r) list.Rect(a.x, a.y + r * G::kCell * u, lw, 1, line);
    // The roads' centre lines.
    const SDL_Color dash = WithAlpha(kPaint, 0.35f);
    for (double z : {G::kRoadTop, G::kRoadBottom}) {
        const SDL_FPoint p = layout_->ToPixels({-G::kRoadRight, z});
        // Only p.y matters here, as the dashes run across the whole lot. Each period is 0.9 units,
        // half dash and half gap: at 40 pixels a unit, 18 drawn and 18 empty. The unit must be
        // positive or the loop would not advance.
        for (float x = lot.x; x < lot.x + lot.w; x += 0.9f * u) list.Rect(x, p.y - 1, 0.45f * u, 2, dash);
    }
    for (double x : {G::kRoadLeft, G::kRoadRight}) {
        const SDL_FPoint p = layout_->ToPixels({x, G::kRoadTop});
        const SDL_FPoint q = layout_->ToPixels({x, G::kRoadBottom});
        for (float y = p.y; y < q.y; y += 0.9f * u) list.Rect(p.x - 1, y, 2, 0.45f * u, dash);
    }
}

// Paints a filled shape larger than the object by t on each side, not a hollow ring, so the object
// must be drawn afterwards to leave just the border showing. At scale 1, t is 3 and a 40 by 80
// object gets a 46 by 86 shape; at small scales t stays at 2.
void EditorPainter::Outline(DrawList& list, SDL_FPoint c, float w, float h, float angle, SDL_Color color) {
    const float t = std::max(2.0f, 3 * layout_->scale());
    list.TurnedRoundedRect(c.x, c.y, w + 2 * t, h + 2 * t, 0.3f * layout_->unit() + t, angle, color);
}

void EditorPainter::DrawWalkers(DrawList& list) {
    const auto& level = screen_.editor().Level();
    // Stored positions are relative to the level's position, so this is added before converting to
    // pixels.
    const glm::dvec2 offset = Flat(level.position);
    const float u = layout_->unit();
    const auto& sel = screen_.selection();
    for (int i = 0; i < static_cast<int>(level.pedestrians.size()); ++i) {
        const auto& w = level.pedestrians[i];
        const SDL_FPoint a = layout_->ToPixels(Flat(w.waypoint1) + offset);
        const SDL_FPoint b = layout_->ToPixels(Flat(w.waypoint2) + offset);
        const bool selected = sel.kind == EditorScreen::Kind::Walker && sel.index == i;
        // A fault colour wins over the selection here, but a selected walk is still told apart by
        // its wider line.
        SDL_Color walk = Faulted(w.name) ? kBad : selected ? kSelect : WithAlpha(kPaint, 0.7f);
        list.Line(a.x, a.y, b.x, b.y, selected ? 0.5f * u : 0.35f * u, WithAlpha(walk, 0.45f));
        list.Circle(a.x, a.y, 0.18f * u, walk);
        list.Circle(b.x, b.y, 0.18f * u, walk);
        const SDL_FPoint p = layout_->ToPixels(Flat(w.position) + offset);
        // The icon's box reaches 0.9 units above the position and 0.5 below, so it sits slightly
        // high on the point.
        atlas_.DrawEmoji(list, "\U0001F6B6", {p.x - 0.7f * u, p.y - 0.9f * u, 1.4f * u, 1.4f * u});
    }
    if (auto draft = screen_.walkDraft()) {
        // The draft holds pointer positions that are already in the layout's world coordinates, so
        // the level offset is not added.
        const SDL_FPoint a = layout_->ToPixels(draft->first), b = layout_->ToPixels(draft->second);
        list.Line(a.x, a.y, b.x, b.y, 0.35f * u, WithAlpha(kSelect, 0.6f));
    }
}

void EditorPainter::DrawSignals(DrawList& list) {
    const auto& level = screen_.editor().Level();
    const glm::dvec2 offset = Flat(level.position);
    const float u = layout_->unit(), s = layout_->scale();
    const auto& sel = screen_.selection();
    for (int i = 0; i < static_cast<int>(level.trafficSignals.size()); ++i) {
        const auto& sig = level.trafficSignals[i];
        const SDL_FPoint c = layout_->ToPixels(Flat(sig.position) + offset);
        // Keeps a thin signal at least 3 pixels wide so it stays visible in a small window.
        const float w = std::max(3.0f, static_cast<float>(sig.size.x) * u),
                    h = static_cast<float>(sig.size.z) * u;
        const bool selected = sel.kind == EditorScreen::Kind::Signal && sel.index == i;
        // Selection wins over a fault here, the reverse of the walkers. The outline goes first so
        // the two halves cover its middle.
        if (selected || Faulted(sig.name)) Outline(list, c, w, h, 0, selected ? kSelect : kBad);
        list.Rect(c.x - w / 2, c.y - h / 2, w, h / 2, SDL_Color{220, 38, 38, 255});
        list.Rect(c.x - w / 2, c.y, w, h / 2, SDL_Color{34, 197, 94, 255});
        // The icon on its left, the open/closed seconds on its right, clear of the lot's cells.
        atlas_.DrawEmoji(list, "\U0001F6A6", {c.x - w / 2 - 0.75f * u, c.y - 0.35f * u, 0.7f * u, 0.7f * u});
        // %g drops trailing zeros: 2.5 open and 3 closed reads "2.5/3s".
        Text(list, Fixed(sig.timeOpen, "%g") + "/" + Fixed(sig.timeClosed, "%g") + "s", 12 * s, true,
             c.x + w / 2 + 0.12f * u, c.y - 8 * s, 3 * u, 0, kText);
    }
}

// Takes a centre with the level offset already added and a yaw in degrees. The darker, larger
// shape under the body leaves a rim of 0.05 units on each side. A ghost fades the body and disc
// but keeps the arrow at full strength, so the car's kind stays readable.
void EditorPainter::DrawCar(DrawList& list, glm::dvec2 centre, double yaw, int type, SDL_Color body,
                            bool ghost) {
    const float u = layout_->unit();
    const SDL_FPoint c = layout_->ToPixels(centre);
    const float angle = static_cast<float>(yaw) * kPi / 180;
    const float alpha = ghost ? 0.55f : 1.0f;
    list.TurnedRoundedRect(c.x, c.y, 0.92f * u, 1.9f * u, 0.24f * u, angle,
                           WithAlpha(Shade(body, 0.7f), alpha));
    list.TurnedRoundedRect(c.x, c.y, 0.82f * u, 1.8f * u, 0.2f * u, angle, WithAlpha(body, alpha));
    list.Circle(c.x, c.y, 0.34f * u, WithAlpha(SDL_Color{255, 255, 255, 245}, alpha));
    Renderer::DrawArrow(list, type, c.x, c.y, 0.56f * u, angle, SDL_Color{30, 36, 48, 255});
}

void EditorPainter::DrawCars(DrawList& list) {
    const auto& level = screen_.editor().Level();
    const glm::dvec2 offset = Flat(level.position);
    const float u = layout_->unit();
    const auto& sel = screen_.selection();
    const int crashInto = screen_.preview().crashedInto;
    for (int i = 0; i < static_cast<int>(level.vehicles.size()); ++i) {
        const auto& v = level.vehicles[i];
        const SDL_FPoint c = layout_->ToPixels(Flat(v.position) + offset);
        const float angle = static_cast<float>(v.yaw) * kPi / 180;
        const bool selected = sel.kind == EditorScreen::Kind::Car && sel.index == i;
        // The car that the previewed drive would hit is marked like a faulted one, only fainter.
        if (Faulted(v.name) || i == crashInto)
            Outline(list, c, 0.92f * u, 1.9f * u, angle, WithAlpha(kBad, i == crashInto ? 0.7f : 1.0f));
        // Same size as the fault outline and drawn after it, so on a selected car the selection
        // colour is the one seen.
        if (selected) Outline(list, c, 0.92f * u, 1.9f * u, angle, kSelect);
        // A drag does not edit the level until the button is released, so the car being dragged is
        // still drawn at its stored place, as a ghost.
        const bool lifted = screen_.draggedCar() == i;
        DrawCar(list, Flat(v.position) + offset, v.yaw, static_cast<int>(v.directionType), CarColor(v.name),
                lifted);
    }
    // The solid copy shows where the car would land. dragTarget has a value only while a car is
    // selected, so the selection index is valid for vehicles. Drawing it after the loop keeps it
    // above the other cars.
    if (auto target = screen_.dragTarget()) {
        const auto& v = level.vehicles[screen_.selection().index];
        DrawCar(list, *target + offset, v.yaw, static_cast<int>(v.directionType), CarColor(v.name), false);
    }
}

void EditorPainter::DrawPreview(DrawList& list) {
    const auto& p = screen_.preview();
    // A line needs two points. During a drag the route is hidden, because it was worked out from
    // the car's stored place, not the one under the pointer.
    if (p.path.size() < 2 || screen_.dragTarget()) return;
    const float u = layout_->unit();
    const SDL_Color c = p.crashedInto >= 0 ? kBad : kSelect;
    for (size_t i = 1; i < p.path.size(); ++i) {
        const SDL_FPoint a = layout_->ToPixels(p.path[i - 1]), b = layout_->ToPixels(p.path[i]);
        list.Line(a.x, a.y, b.x, b.y, 0.16f * u, WithAlpha(c, 0.85f));
    }
    const SDL_FPoint end = layout_->ToPixels(p.path.back());
    list.Circle(end.x, end.y, 0.22f * u, c);
}

void EditorPainter::DrawPanel(DrawList& list) {
    const float s = layout_->scale();
    const SDL_FRect& r = layout_->panel();
    list.RoundedRect(r.x, r.y, r.w, r.h, 12 * s, SDL_Color{36, 42, 58, 255}, SDL_Color{30, 35, 48, 255});
    const auto& f = screen_.figures();
    const float x = r.x + 12 * s, w = r.w - 24 * s;
    // y is a running cursor: each line adds the height Text returns plus a small gap, so wrapped
    // text pushes the rest down.
    float y = r.y + 8 * s;
    std::string head = f.solvable ? "\u2714 Solvable" : "\u2716 Not solvable";
    if (!f.stuckCar.empty()) head.append(": ").append(f.stuckCar).append(" can never leave");
    y += Text(list, head, 21 * s, true, x, y, w, 0, f.solvable ? kGood : kBad) + 2 * s;
    // The minimum moves and wrong taps are given only for a solvable level; otherwise a dash takes
    // their place.
    const std::string figures = "Minimum moves " + (f.solvable ? std::to_string(f.minimumMoves) : "-") +
                                "   Allowance " + std::to_string(f.moveAllowance) + "   Wrong taps " +
                                (f.solvable ? Fixed(f.wrongTaps, "%.2f") : "-");
    y += Text(list, figures, 16 * s, false, x, y, w, 0, kText) + 4 * s;
    const float bottom = r.y + r.h - 8 * s;
    // A message holds back a strip at the bottom that fault lines may not enter.
    const float messageH = screen_.message().empty() ? 0 : 20 * s;
    size_t shown = 0;
    for (const auto& fault : f.faults) {
        std::string line = "\u26A0 ";
        if (!fault.object.empty()) line += fault.object + ": ";
        line += fault.reason;
        // With s = 1, bottom = 112 and a message present, a fault line is started only while y is
        // at most 73, since 73 + 19 = 92 = 112 - 20.
        if (y + 19 * s > bottom - messageH) break;
        y += Text(list, line, 14 * s, false, x, y, w, 0, SDL_Color{255, 190, 120, 255}) + 1 * s;
        ++shown;
    }
    // y has already moved past the last fault shown, so stepping back 17 * s puts the count on
    // that line, at its right end. With 5 faults and 3 shown it reads "+2 more". If none fitted
    // there is no line to share and no count.
    if (shown < f.faults.size() && shown > 0)
        Text(list, std::string("+") += std::to_string(f.faults.size() - shown) + " more", 13 * s, true, x,
             y - 17 * s, w, 2, kMuted);
    if (f.faults.empty() && f.solvable)
        y += Text(list, "Every check passes", 14 * s, false, x, y, w, 0, kMuted);
    if (!screen_.message().empty()) {
        // The panel has room for one line, so a joined list of errors shows only its first.
        // Without a newline, find returns npos and substr keeps the whole text.
        const std::string first = screen_.message().substr(0, screen_.message().find('\n'));
        Text(list, first, 14 * s, true, x, bottom - 18 * s, w, 0, screen_.messageIsError() ? kBad : kGood);
    } else {
        Text(list,
             "F L R B kind \u00B7 T turn \u00B7 S signal \u00B7 W walk \u00B7 Del \u00B7 Ctrl+Z/Y \u00B7 P "
             "play",
             13 * s, false, x, bottom - 17 * s, w, 0, kMuted);
    }
}

void EditorPainter::DrawButtons(DrawList& list) {
    using A = EditorLayout::Action;
    const float s = layout_->scale();
    const auto& editor = screen_.editor();
    for (const auto& b : layout_->buttons()) {
        if (b.action == A::Rename) continue;
        const int arrow = ArrowOf(b.action, screen_.carKind());
        bool on = false, enabled = true;
        if (arrow >= 0)
            on = screen_.tool() == EditorScreen::Tool::Car &&
                 IsReverse(screen_.carKind()) == (b.action == A::Reverse) &&
                 (b.action == A::Reverse || static_cast<int>(screen_.carKind()) == arrow);
        if (b.action == A::Signal) on = screen_.tool() == EditorScreen::Tool::Signal;
        if (b.action == A::Walker) on = screen_.tool() == EditorScreen::Tool::Walker;
        // These flags change only the look. A press on a dimmed button still reaches
        // EditorScreen::Do, which deals with the case itself.
        if (b.action == A::Undo) enabled = editor.CanUndo();
        if (b.action == A::Redo) enabled = editor.CanRedo();
        if (b.action == A::Turn) enabled = screen_.selection().kind == EditorScreen::Kind::Car;
        if (b.action == A::Delete) enabled = screen_.selection().kind != EditorScreen::Kind::None;
        const SDL_FRect& r = b.rect;
        SDL_Color top = on ? SDL_Color{250, 204, 60, 255} : SDL_Color{70, 80, 104, 255};
        if (b.action == A::Play) top = SDL_Color{34, 170, 94, 255};
        if (b.action == A::Save) top = SDL_Color{59, 130, 246, 255};
        // Comes last so that the disabled colour overrides those chosen above.
        if (!enabled) top = SDL_Color{52, 58, 74, 255};
        list.RoundedRect(r.x, r.y, r.w, r.h, 10 * s, top, Shade(top, 0.8f));
        const SDL_Color ink = on ? SDL_Color{30, 30, 36, 255} : enabled ? kText : WithAlpha(kText, 0.45f);
        if (arrow >= 0) {
            // Arrow buttons are split: the arrow is centred at 36% of the height and the label
            // starts at 62%.
            Renderer::DrawArrow(list, arrow, r.x + r.w / 2, r.y + r.h * 0.36f, r.h * 0.36f, 0, ink);
            Text(list, ActionLabel(b.action), 12 * s, true, r.x, r.y + r.h * 0.62f, r.w, 1, ink);
        } else {
            Text(list, ActionLabel(b.action), 15 * s, true, r.x, r.y + (r.h - 20 * s) / 2, r.w, 1, ink);
        }
    }
}

}  // namespace lotbreak
