/*
 * Records 2D shapes as batched commands and replays them on an SDL renderer. The drawing methods
 * reduce their shapes to filled rectangles, triangles or whole-texture copies; Open either extends
 * the last command or starts a new one, and the data goes into shared arrays that the commands
 * index. Flush replays the commands in recording order, so later shapes cover earlier ones. For
 * partial redraws, Extents gives each command a box and a hash, ChangedBoxes compares two such
 * lists, and the second Flush draws only what touches a given area.
 */
#include "apps/desktop/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lotbreak {
namespace {
constexpr float kPi = 3.14159265358979f;

SDL_Vertex V(float x, float y, SDL_Color c, float u = 0, float v = 0) {
    return SDL_Vertex{{x, y}, c, {u, v}};
}

// Eight bytes at a time: the list holds tens of kilobytes, hashed every frame.
uint64_t Mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        // The multiplication carries differences only towards higher bits; this folds the high
        // bits back down so that they affect the whole word.
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

SDL_Color Lerp(SDL_Color a, SDL_Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Adding 0.5 makes the cast round to nearest instead of always down.
    auto l = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t + 0.5f); };
    return SDL_Color{l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a)};
}

// Nothing is drawn beyond this many pixels from the origin (SDL's own coordinate range): a shape far
// off, or a row loop whose float step no longer advances at huge coordinates, is cut to it.
constexpr float kFar = 16384;

// Tells whether a box is finite and reaches into the range of ±kFar. The row loops rely on it: an
// infinite or NaN size must not get as far as their step counting.
bool OnCanvas(float x, float y, float w, float h) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h) && x < kFar &&
           y < kFar && x + w > -kFar && y + h > -kFar;
}

float ClampFar(float v) {
    return std::clamp(v, -kFar, kFar);
}

// Picks the number of straight pieces for a curve by radius, between 12 and 64: a radius of 50
// gives 40, 10 is raised to 12, and 100 is held at 64.
int Segments(float r) {
    return std::clamp(static_cast<int>(r * 0.8f), 12, 64);
}
}  // namespace

SDL_Color Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return SDL_Color{r, g, b, a};
}

// Up to 1 the factor darkens, and above 1 it moves the channel towards white: 100 becomes 50 at
// 0.5 and 177 at 1.5. Alpha is kept.
SDL_Color Shade(SDL_Color c, float f) {
    auto ch = [f](uint8_t v) {
        float x = f <= 1 ? v * f : v + (255 - v) * (f - 1);
        return static_cast<uint8_t>(std::clamp(x, 0.0f, 255.0f));
    };
    return SDL_Color{ch(c.r), ch(c.g), ch(c.b), c.a};
}

// Scales the alpha the colour already has instead of replacing it: 200 at 0.5 becomes 100.
SDL_Color WithAlpha(SDL_Color c, float alpha) {
    c.a = static_cast<uint8_t>(std::clamp(c.a * alpha, 0.0f, 255.0f));
    return c;
}

// Empties the list for a new frame. The vectors keep their capacity, so refilling the list with
// similar content needs few allocations. The clip is switched off too and has to be set again.
void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    rects_.clear();
    cmds_.clear();
    clipOn_ = false;
}

// Affects only shapes added afterwards, since each command stores the clip it was opened with.
// Switching the clip off leaves the old rectangle in clip_, which is why other code looks at
// clipOn first.
void DrawList::SetClip(const SDL_Rect* rect) {
    clipOn_ = rect != nullptr;
    if (rect) clip_ = *rect;
}

// Returns the command that the caller appends to. Only the last command can be extended, which
// keeps each command's data contiguous in the shared arrays and preserves the drawing order. Fills
// must match in the whole colour, while geometry needs only the same alpha flag because its
// vertices carry their own colours; a texture copy always gets a new command. The reference is
// valid only until the next command is added.
DrawList::Cmd& DrawList::Open(Kind kind, SDL_Texture* texture, SDL_Color color) {
    // Geometry batches carry their opacity in the colour's alpha (255: every vertex opaque).
    if (kind != Kind::Copy && !cmds_.empty()) {
        Cmd& b = cmds_.back();
        bool sameClip = b.clipOn == clipOn_ && (!clipOn_ || (b.clip.x == clip_.x && b.clip.y == clip_.y &&
                                                             b.clip.w == clip_.w && b.clip.h == clip_.h));
        bool sameColor =
            (kind == Kind::Geometry && b.color.a == color.a) ||
            (b.color.r == color.r && b.color.g == color.g && b.color.b == color.b && b.color.a == color.a);
        if (b.kind == kind && b.texture == texture && sameClip && sameColor) return b;
    }
    Cmd cmd{};
    cmd.kind = kind;
    cmd.clipOn = clipOn_;
    cmd.clip = clip_;
    cmd.texture = texture;
    cmd.color = color;
    // The start is the current end of the array, so the command must be opened before its data is
    // pushed.
    cmd.first = kind == Kind::Fill ? static_cast<int>(rects_.size()) : static_cast<int>(vertices_.size());
    cmd.firstIndex = static_cast<int>(indices_.size());
    cmds_.push_back(cmd);
    return cmds_.back();
}

void DrawList::Fill(float x, float y, float w, float h, SDL_Color color) {
    // Invisible and empty rectangles are dropped here, so callers may pass zero heights or widths
    // without checking.
    if (w <= 0 || h <= 0 || color.a == 0) return;
    Cmd& c = Open(Kind::Fill, nullptr, color);
    rects_.push_back(SDL_FRect{x, y, w, h});
    c.count++;
}

// Appends indexed triangles to a geometry batch. A texture or a single translucent vertex marks
// the batch as blended with alpha 0; otherwise it is 255 and can be drawn without blending. The
// two sorts never share a batch.
void DrawList::Triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                         int indexCount) {
    if (count <= 0 || indexCount <= 0) return;
    bool opaque = !texture;
    for (int i = 0; i < count && opaque; ++i) opaque = vertices[i].color.a == 255;
    Cmd& b = Open(Kind::Geometry, texture, SDL_Color{0, 0, 0, static_cast<uint8_t>(opaque ? 255 : 0)});
    // Taken before the count grows. Indices are relative to the batch's first vertex, as Draw
    // passes a pointer to that vertex: a quad added to a batch of 4 vertices has its index 0
    // stored as 4.
    int base = b.count;
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    b.count += count;
    b.indexCount += indexCount;
}

void DrawList::Polygon(const SDL_FPoint* points, int count, SDL_Color color) {
    if (count < 3 || color.a == 0) return;
    if (count == 4) {
        // An upright rectangle is a fill (the software renderer's own rectangle path for such triangle
        // pairs drops some, depending on the corners' order).
        float x0 = std::min({points[0].x, points[1].x, points[2].x, points[3].x});
        float x1 = std::max({points[0].x, points[1].x, points[2].x, points[3].x});
        float y0 = std::min({points[0].y, points[1].y, points[2].y, points[3].y});
        float y1 = std::max({points[0].y, points[1].y, points[2].y, points[3].y});
        bool upright = true;
        // Each corner must lie on one of the two x edges and one of the two y edges, within a
        // thousandth of a pixel to allow for rounding after a rotation.
        for (int i = 0; i < 4 && upright; ++i) {
            const SDL_FPoint& p = points[i];
            bool onX = std::fabs(p.x - x0) < 1e-3f || std::fabs(p.x - x1) < 1e-3f;
            bool onY = std::fabs(p.y - y0) < 1e-3f || std::fabs(p.y - y1) < 1e-3f;
            upright = onX && onY;
        }
        if (upright) return Fill(x0, y0, x1 - x0, y1 - y0, color);
    }
    std::vector<SDL_Vertex> v(count);
    std::vector<int> idx;
    idx.reserve((count - 2) * 3);
    for (int i = 0; i < count; ++i) v[i] = V(points[i].x, points[i].y, color);
    // A fan around point 0, which fills the outline correctly only if it is convex. Five points
    // give the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (int i = 1; i + 1 < count; ++i) idx.insert(idx.end(), {0, i, i + 1});
    Triangles(nullptr, v.data(), count, idx.data(), static_cast<int>(idx.size()));
}

void DrawList::Rect(float x, float y, float w, float h, SDL_Color color) {
    Fill(x, y, w, h, color);
}

void DrawList::Gradient(float x, float y, float w, float h, SDL_Color top, SDL_Color bottom) {
    if (w <= 0 || h <= 0 || (top.a == 0 && bottom.a == 0) || !OnCanvas(x, y, w, h)) return;
    if (std::memcmp(&top, &bottom, sizeof top) == 0) return Fill(x, y, w, h, top);
    // Bands of a few pixels: smooth enough, and cheap for any rasteriser.
    const float band = 4;
    const float end = ClampFar(y + h);
    // Each band takes the colour at its middle, and the last one is cut to fit: a height of 10
    // gives bands of 4, 4 and 2 pixels, coloured at 0.2, 0.6 and 0.9 of the way.
    for (float yy = ClampFar(y); yy < end; yy += band) {
        float bh = std::min(band, end - yy);
        Fill(x, yy, w, bh, Lerp(top, bottom, (yy + bh / 2 - y) / h));
    }
}

// Turns the rectangle about its centre, clockwise on screen for a positive angle because y grows
// downwards. Polygon turns the result back into a plain fill when the corners end up upright, as
// after a quarter turn.
void DrawList::RotatedRect(float cx, float cy, float w, float h, float a, SDL_Color color) {
    float c = std::cos(a), s = std::sin(a);
    auto P = [&](float lx, float ly) { return SDL_FPoint{cx + lx * c - ly * s, cy + lx * s + ly * c}; };
    SDL_FPoint p[4] = {P(-w / 2, -h / 2), P(w / 2, -h / 2), P(w / 2, h / 2), P(-w / 2, h / 2)};
    Polygon(p, 4, color);
}

void DrawList::RoundedRect(float x, float y, float w, float h, float radius, SDL_Color top,
                           SDL_Color bottom) {
    if (w <= 0 || h <= 0 || !OnCanvas(x, y, w, h)) return;
    // Half the shorter side is the largest radius that fits; beyond it the two corner arcs would
    // overlap and the rows would get a negative width.
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    if (radius < 1.5f) return Gradient(x, y, w, h, top, bottom);
    // The corners as one-pixel rows, the middle as bands.
    auto rows = [&](float from, float to, bool upper) {
        to = ClampFar(to);
        for (float yy = ClampFar(from); yy < to; yy += 1) {
            float rh = std::min(1.0f, to - yy);
            // dy is the distance of the row's middle from the line through the arc centres, and
            // the inset follows from the circle. With radius 10, the top row has dy = 9.5 and
            // starts about 6.9 pixels in from each side.
            float dy = upper ? radius - (yy + rh / 2 - y) : (yy + rh / 2) - (y + h - radius);
            float inset = radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy));
            Fill(x + inset, yy, w - 2 * inset, rh, Lerp(top, bottom, (yy + rh / 2 - y) / h));
        }
    };
    rows(y, y + radius, true);
    // A single colour needs only one rectangle for the middle; the bands are for real gradients.
    if (std::memcmp(&top, &bottom, sizeof top) == 0) {
        Fill(x, y + radius, w, h - 2 * radius, top);
    } else {
        const float band = 4;
        const float end = ClampFar(y + h - radius);
        for (float yy = ClampFar(y + radius); yy < end; yy += band) {
            float bh = std::min(band, end - yy);
            Fill(x, yy, w, bh, Lerp(top, bottom, (yy + bh / 2 - y) / h));
        }
    }
    rows(y + h - radius, y + h, false);
}

void DrawList::Circle(float cx, float cy, float r, SDL_Color color) {
    Ellipse(cx, cy, r, r, 0, color);
}

// Draws an ellipse that is not turned, or a circle, as one-pixel rows of fills, and others as a
// triangle fan. The range check uses rx + ry in each direction, which covers the shape at any
// angle.
void DrawList::Ellipse(float cx, float cy, float rx, float ry, float angle, SDL_Color color) {
    if (rx <= 0 || ry <= 0 || color.a == 0 ||
        !OnCanvas(cx - rx - ry, cy - rx - ry, 2 * (rx + ry), 2 * (rx + ry)))
        return;
    if (std::fabs(std::sin(angle)) < 1e-4f || rx == ry) {
        if (std::fabs(std::sin(angle)) > 0.5f) std::swap(rx, ry);
        if (ry < 0.75f) return Fill(cx - rx, cy - ry, 2 * rx, 2 * ry, color);
        const float end = ClampFar(cy + ry);
        for (float yy = ClampFar(cy - ry); yy < end; yy += 1) {
            float rh = std::min(1.0f, end - yy);
            float dy = (yy + rh / 2 - cy) / ry;
            // The half width of the row comes from the ellipse equation at the row's middle: with
            // both radii 5, the top row has dy = -0.9 and a half width of about 2.2 pixels. The
            // max keeps rounding from putting a negative number under the root.
            float hw = rx * std::sqrt(std::max(0.0f, 1 - dy * dy));
            Fill(cx - hw, yy, 2 * hw, rh, color);
        }
        return;
    }
    const int n = Segments(std::max(rx, ry));
    float c = std::cos(angle), s = std::sin(angle);
    std::vector<SDL_Vertex> v;
    v.reserve(n + 1);
    v.push_back(V(cx, cy, color));
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n;
        float lx = std::cos(a) * rx, ly = std::sin(a) * ry;
        v.push_back(V(cx + lx * c - ly * s, cy + lx * s + ly * c, color));
    }
    std::vector<int> idx;
    // The remainder joins the last rim vertex to the first, which closes the shape; vertex 0 is
    // the centre.
    for (int i = 0; i < n; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
    Triangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// The ring lies inside r and is t thick. Each step adds an outer vertex at an even index and an
// inner one right after it, and two triangles link the pair to the next, with the last pair linked
// back to the first.
void DrawList::Ring(float cx, float cy, float r, float t, SDL_Color color) {
    if (r <= 0 || t <= 0 || color.a == 0) return;
    const int n = Segments(r);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n;
        v.push_back(V(cx + std::cos(a) * r, cy + std::sin(a) * r, color));
        v.push_back(V(cx + std::cos(a) * (r - t), cy + std::sin(a) * (r - t), color));
        int o = 2 * i, p = 2 * ((i + 1) % n);
        idx.insert(idx.end(), {o, p, o + 1, o + 1, p, p + 1});
    }
    Triangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// Fills a slice that begins at the top and grows clockwise, turned further by `start`. A fraction
// of 0.25 with start 0 covers the quarter from the top to the right-hand side.
void DrawList::Pie(float cx, float cy, float rx, float ry, float fraction, SDL_Color color, float start) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction <= 0) return;
    const int n = std::max(2, static_cast<int>(Segments(std::max(rx, ry)) * fraction));
    std::vector<SDL_Vertex> v;
    v.push_back(V(cx, cy, color));
    // A slice is open, so it needs one more rim point than it has triangles; at a full fraction
    // the last point falls on the first.
    for (int i = 0; i <= n; ++i) {
        float a = -kPi / 2 + start + 2 * kPi * fraction * i / n;
        v.push_back(V(cx + std::cos(a) * rx, cy + std::sin(a) * ry, color));
    }
    std::vector<int> idx;
    for (int i = 0; i < n; ++i) idx.insert(idx.end(), {0, 1 + i, 2 + i});
    Triangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// Builds the outline in the rectangle's own axes, corner by corner from the top right clockwise,
// turning each point as it is stored. The outline stays convex, as Polygon's fan requires.
void DrawList::TurnedRoundedRect(float cx, float cy, float w, float h, float radius, float angle,
                                 SDL_Color color) {
    if (w <= 0 || h <= 0 || color.a == 0) return;
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    const float c = std::cos(angle), s = std::sin(angle);
    // Tiny radii get a single point per corner. That makes four points in all, so an upright shape
    // can take Polygon's fast path to a fill; otherwise there are five per corner, twenty in
    // total.
    const int seg = radius < 1 ? 0 : 4;
    std::vector<SDL_FPoint> pts;
    const float xs[4] = {w / 2 - radius, w / 2 - radius, -w / 2 + radius, -w / 2 + radius};
    const float ys[4] = {-h / 2 + radius, h / 2 - radius, h / 2 - radius, -h / 2 + radius};
    for (int k = 0; k < 4; ++k) {
        float from = -kPi / 2 + k * kPi / 2;
        for (int i = 0; i <= seg; ++i) {
            float a = from + (kPi / 2) * (seg ? static_cast<float>(i) / seg : 0.5f);
            float lx = xs[k] + std::cos(a) * radius, ly = ys[k] + std::sin(a) * radius;
            pts.push_back(SDL_FPoint{cx + lx * c - ly * s, cy + lx * s + ly * c});
        }
    }
    Polygon(pts.data(), static_cast<int>(pts.size()), color);
}

// A line is a rectangle as long as the distance between its ends, turned about the midpoint. Two
// equal ends have no direction and draw nothing.
void DrawList::Line(float x0, float y0, float x1, float y1, float t, SDL_Color color) {
    float dx = x1 - x0, dy = y1 - y0;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    RotatedRect((x0 + x1) / 2, (y0 + y1) / 2, len, t, std::atan2(dy, dx), color);
}

// The corners run top left, top right, bottom right, bottom left, and the texture coordinates are
// assigned in that order. An upright, unmirrored quad showing the whole texture becomes a plain
// copy; turned, mirrored or partial ones go through triangles with the tint in their vertices.
void DrawList::Texture(SDL_Texture* texture, const SDL_FPoint corners[4], SDL_Color tint, SDL_FRect uv) {
    if (!texture || tint.a == 0) return;
    bool upright = corners[0].y == corners[1].y && corners[2].y == corners[3].y &&
                   corners[0].x == corners[3].x && corners[1].x == corners[2].x &&
                   corners[1].x > corners[0].x && corners[3].y > corners[0].y;
    if (upright && uv.x == 0 && uv.y == 0 && uv.w == 1 && uv.h == 1)
        return Texture(texture, corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                       corners[3].y - corners[0].y, tint);
    SDL_Vertex v[4] = {V(corners[0].x, corners[0].y, tint, uv.x, uv.y),
                       V(corners[1].x, corners[1].y, tint, uv.x + uv.w, uv.y),
                       V(corners[2].x, corners[2].y, tint, uv.x + uv.w, uv.y + uv.h),
                       V(corners[3].x, corners[3].y, tint, uv.x, uv.y + uv.h)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    Triangles(texture, v, 4, idx, 6);
}

void DrawList::Texture(SDL_Texture* texture, float x, float y, float w, float h, SDL_Color tint) {
    if (!texture || tint.a == 0 || w <= 0 || h <= 0) return;
    Cmd& c = Open(Kind::Copy, texture, tint);
    c.dest = SDL_FRect{x, y, w, h};
}

// Gives a cheap way to see whether two recorded frames are the same. Textures count by pointer,
// not by content, so repainting a texture in place does not change the hash.
uint64_t DrawList::Hash() const {
    uint64_t h = 1469598103934665603ull;
    h = Mix(h, vertices_.data(), vertices_.size() * sizeof(SDL_Vertex));
    h = Mix(h, indices_.data(), indices_.size() * sizeof(int));
    h = Mix(h, rects_.data(), rects_.size() * sizeof(SDL_FRect));
    for (const Cmd& c : cmds_) {
        h = Mix(h, &c.kind, sizeof c.kind);
        h = Mix(h, &c.texture, sizeof c.texture);
        h = Mix(h, &c.color, sizeof c.color);
        h = Mix(h, &c.count, sizeof c.count);
        h = Mix(h, &c.clipOn, sizeof c.clipOn);
        // Mixed only when the clip is on, because a switched-off clip may still hold an old
        // rectangle that has no effect on the picture.
        if (c.clipOn) h = Mix(h, &c.clip, sizeof c.clip);
        if (c.kind == Kind::Copy) h = Mix(h, &c.dest, sizeof c.dest);
    }
    return h;
}

void DrawList::Flush(SDL_Renderer* renderer) const {
    for (const Cmd& c : cmds_) {
        SDL_RenderSetClipRect(renderer, c.clipOn ? &c.clip : nullptr);
        Draw(renderer, c);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

// Box has already applied the command's own clip, so intersecting it with `within` gives the
// complete clip for this pass. Commands that miss the area are skipped and the others keep their
// order.
void DrawList::Flush(SDL_Renderer* renderer, const SDL_Rect& within) const {
    for (const Cmd& c : cmds_) {
        SDL_Rect box = Box(c), clip;
        if (!SDL_IntersectRect(&box, &within, &clip)) continue;
        SDL_RenderSetClipRect(renderer, &clip);
        Draw(renderer, c);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

// Finds the pixels a command may touch, cut to its clip. The limits start inverted, so a command
// without data is recognised afterwards and yields an empty box.
SDL_Rect DrawList::Box(const Cmd& c) const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    auto add = [&](float x, float y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    };
    switch (c.kind) {
        case Kind::Geometry:
            for (int i = 0; i < c.count; ++i) {
                const SDL_FPoint& p = vertices_[static_cast<size_t>(c.first + i)].position;
                add(p.x, p.y);
            }
            break;
        case Kind::Fill:
            for (int i = 0; i < c.count; ++i) {
                const SDL_FRect& r = rects_[static_cast<size_t>(c.first + i)];
                add(r.x, r.y);
                add(r.x + r.w, r.y + r.h);
            }
            break;
        case Kind::Copy:
            add(c.dest.x, c.dest.y);
            add(c.dest.x + c.dest.w, c.dest.y + c.dest.h);
            break;
    }
    if (x1 < x0 || y1 < y0) return SDL_Rect{0, 0, 0, 0};
    // A pixel of margin: rasterisers round edges either way.
    const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
    // With x from 10.2 to 20.5, left is 9 and the width 13, which covers pixels 9 to 21.
    SDL_Rect box{left, top, static_cast<int>(std::ceil(x1)) + 1 - left,
                 static_cast<int>(std::ceil(y1)) + 1 - top};
    if (!c.clipOn) return box;
    SDL_Rect clipped;
    return SDL_IntersectRect(&box, &c.clip, &clipped) ? clipped : SDL_Rect{0, 0, 0, 0};
}

// Lists a box and a hash for each command. The offsets into the shared arrays are left out of the
// hash, and indices are relative to their batch, so a command keeps its hash when an earlier one
// grows or shrinks.
void DrawList::Extents(std::vector<Extent>& out) const {
    out.clear();
    out.reserve(cmds_.size());
    for (const Cmd& c : cmds_) {
        uint64_t h = 1469598103934665603ull;
        h = Mix(h, &c.kind, sizeof c.kind);
        h = Mix(h, &c.texture, sizeof c.texture);
        h = Mix(h, &c.color, sizeof c.color);
        h = Mix(h, &c.clipOn, sizeof c.clipOn);
        if (c.clipOn) h = Mix(h, &c.clip, sizeof c.clip);
        switch (c.kind) {
            case Kind::Geometry:
                h = Mix(h, vertices_.data() + c.first, static_cast<size_t>(c.count) * sizeof(SDL_Vertex));
                h = Mix(h, indices_.data() + c.firstIndex, static_cast<size_t>(c.indexCount) * sizeof(int));
                break;
            case Kind::Fill:
                h = Mix(h, rects_.data() + c.first, static_cast<size_t>(c.count) * sizeof(SDL_FRect));
                break;
            case Kind::Copy:
                h = Mix(h, &c.dest, sizeof c.dest);
                break;
        }
        out.push_back({Box(c), h});
    }
}

// Collects the areas that differ between two frames. False means that the whole window should be
// drawn: either the commands cannot be paired by position because their number changed, or the
// areas add up to half the window or more. Two equal frames give true and no boxes.
bool DrawList::ChangedBoxes(const std::vector<Extent>& now, const std::vector<Extent>& before, int width,
                            int height, std::vector<SDL_Rect>& boxes) {
    boxes.clear();
    if (now.size() != before.size()) return false;
    const SDL_Rect screen{0, 0, width, height};
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i] == before[i]) continue;
        // Both places matter: the old box has to be repainted where the shape was, and the new one
        // where it is now.
        for (const SDL_Rect& r : {now[i].box, before[i].box}) {
            SDL_Rect box;
            if (!SDL_IntersectRect(&r, &screen, &box)) continue;
            // Merged into every box it overlaps, so the boxes drawn never overlap.
            for (size_t k = 0; k < boxes.size();) {
                if (SDL_HasIntersection(&boxes[k], &box)) {
                    SDL_UnionRect(&boxes[k], &box, &box);
                    boxes.erase(boxes.begin() + static_cast<long>(k));
                    // The merged box has grown and may now touch boxes already passed, so the
                    // search starts again.
                    k = 0;
                } else {
                    ++k;
                }
            }
            boxes.push_back(box);
        }
    }
    // For a window of 540 × 960 the boxes must stay under 259200 pixels in total for a partial
    // redraw.
    long area = 0;
    for (const SDL_Rect& b : boxes) area += static_cast<long>(b.w) * b.h;
    // Most of the window changed: drawing it whole costs no more. (No box: the changes lie outside.)
    return area * 2 < static_cast<long>(width) * height;
}

void DrawList::Draw(SDL_Renderer* renderer, const Cmd& c) const {
    switch (c.kind) {
        case Kind::Geometry:
            SDL_SetRenderDrawBlendMode(renderer, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            // The pointers start at the batch's own data, which is why the stored indices count
            // from its first vertex.
            SDL_RenderGeometry(renderer, c.texture, vertices_.data() + c.first, c.count,
                               indices_.data() + c.firstIndex, c.indexCount);
            break;
        case Kind::Fill:
            // Opaque fills skip blending: software rasterisers then just store pixels.
            SDL_SetRenderDrawBlendMode(renderer, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectsF(renderer, rects_.data() + c.first, c.count);
            break;
        case Kind::Copy:
            // The tint is state kept by the texture itself, so it is set before each copy; a tint
            // from an earlier command would otherwise carry over.
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_RenderCopyF(renderer, c.texture, nullptr, &c.dest);
            break;
    }
}

}  // namespace lotbreak
