#include "apps/desktop/DrawList.h"

#include <algorithm>
#include <cmath>

namespace lotbreak {
namespace {
constexpr float kPi = 3.14159265358979f;

SDL_Vertex V(float x, float y, SDL_Color c, float u = 0, float v = 0) {
    return SDL_Vertex{{x, y}, c, {u, v}};
}

uint64_t Mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

int Segments(float r) {
    return std::clamp(static_cast<int>(r * 0.8f), 12, 64);
}
}  // namespace

SDL_Color Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return SDL_Color{r, g, b, a};
}

SDL_Color Shade(SDL_Color c, float f) {
    auto ch = [f](uint8_t v) {
        float x = f <= 1 ? v * f : v + (255 - v) * (f - 1);
        return static_cast<uint8_t>(std::clamp(x, 0.0f, 255.0f));
    };
    return SDL_Color{ch(c.r), ch(c.g), ch(c.b), c.a};
}

SDL_Color WithAlpha(SDL_Color c, float alpha) {
    c.a = static_cast<uint8_t>(std::clamp(c.a * alpha, 0.0f, 255.0f));
    return c;
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clipOn_ = false;
}

void DrawList::SetClip(const SDL_Rect* rect) {
    clipOn_ = rect != nullptr;
    if (rect) clip_ = *rect;
}

DrawList::Batch& DrawList::BatchFor(SDL_Texture* texture) {
    if (!batches_.empty()) {
        Batch& b = batches_.back();
        bool sameClip = b.clipOn == clipOn_ &&
                        (!clipOn_ || (b.clip.x == clip_.x && b.clip.y == clip_.y && b.clip.w == clip_.w &&
                                      b.clip.h == clip_.h));
        if (b.texture == texture && sameClip) return b;
    }
    batches_.push_back(Batch{texture, clipOn_, clip_, static_cast<int>(vertices_.size()), 0,
                             static_cast<int>(indices_.size()), 0});
    return batches_.back();
}

void DrawList::Triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                         int indexCount) {
    if (count <= 0 || indexCount <= 0) return;
    Batch& b = BatchFor(texture);
    int base = b.vertexCount;
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    b.vertexCount += count;
    b.indexCount += indexCount;
}

void DrawList::Polygon(const SDL_FPoint* points, int count, SDL_Color color) {
    if (count < 3 || color.a == 0) return;
    std::vector<SDL_Vertex> v(count);
    std::vector<int> idx;
    idx.reserve((count - 2) * 3);
    for (int i = 0; i < count; ++i) v[i] = V(points[i].x, points[i].y, color);
    for (int i = 1; i + 1 < count; ++i) idx.insert(idx.end(), {0, i, i + 1});
    Triangles(nullptr, v.data(), count, idx.data(), static_cast<int>(idx.size()));
}

void DrawList::Rect(float x, float y, float w, float h, SDL_Color color) {
    Gradient(x, y, w, h, color, color);
}

void DrawList::Gradient(float x, float y, float w, float h, SDL_Color top, SDL_Color bottom) {
    if (w <= 0 || h <= 0 || (top.a == 0 && bottom.a == 0)) return;
    SDL_Vertex v[4] = {V(x, y, top), V(x + w, y, top), V(x + w, y + h, bottom), V(x, y + h, bottom)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    Triangles(nullptr, v, 4, idx, 6);
}

void DrawList::RotatedRect(float cx, float cy, float w, float h, float a, SDL_Color color) {
    float c = std::cos(a), s = std::sin(a);
    auto P = [&](float lx, float ly) { return SDL_FPoint{cx + lx * c - ly * s, cy + lx * s + ly * c}; };
    SDL_FPoint p[4] = {P(-w / 2, -h / 2), P(w / 2, -h / 2), P(w / 2, h / 2), P(-w / 2, h / 2)};
    Polygon(p, 4, color);
}

void DrawList::RoundedRect(float x, float y, float w, float h, float radius, SDL_Color top,
                           SDL_Color bottom) {
    if (w <= 0 || h <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    if (radius < 1) return Gradient(x, y, w, h, top, bottom);
    const int seg = std::clamp(static_cast<int>(radius / 3), 3, 10);
    std::vector<SDL_Vertex> v;
    v.reserve(4 * (seg + 1) + 1);
    auto colorAt = [&](float py) {
        float t = std::clamp((py - y) / h, 0.0f, 1.0f);
        auto lerp = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t); };
        return SDL_Color{lerp(top.r, bottom.r), lerp(top.g, bottom.g), lerp(top.b, bottom.b),
                         lerp(top.a, bottom.a)};
    };
    v.push_back(V(x + w / 2, y + h / 2, colorAt(y + h / 2)));
    const float cxs[4] = {x + w - radius, x + w - radius, x + radius, x + radius};
    const float cys[4] = {y + radius, y + h - radius, y + h - radius, y + radius};
    for (int corner = 0; corner < 4; ++corner) {
        float start = -kPi / 2 + corner * kPi / 2;
        for (int i = 0; i <= seg; ++i) {
            float a = start + (kPi / 2) * i / seg;
            float px = cxs[corner] + std::cos(a) * radius, py = cys[corner] + std::sin(a) * radius;
            v.push_back(V(px, py, colorAt(py)));
        }
    }
    std::vector<int> idx;
    int n = static_cast<int>(v.size()) - 1;
    for (int i = 0; i < n; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
    Triangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void DrawList::Circle(float cx, float cy, float r, SDL_Color color, int segments) {
    Ellipse(cx, cy, r, r, 0, color);
    (void)segments;
}

void DrawList::Ellipse(float cx, float cy, float rx, float ry, float angle, SDL_Color color) {
    if (rx <= 0 || ry <= 0 || color.a == 0) return;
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
    for (int i = 0; i < n; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
    Triangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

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

void DrawList::Pie(float cx, float cy, float rx, float ry, float fraction, SDL_Color color) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction <= 0) return;
    const int n = std::max(2, static_cast<int>(Segments(std::max(rx, ry)) * fraction));
    std::vector<SDL_Vertex> v;
    v.push_back(V(cx, cy, color));
    for (int i = 0; i <= n; ++i) {
        float a = -kPi / 2 + 2 * kPi * fraction * i / n;
        v.push_back(V(cx + std::cos(a) * rx, cy + std::sin(a) * ry, color));
    }
    std::vector<int> idx;
    for (int i = 0; i < n; ++i) idx.insert(idx.end(), {0, 1 + i, 2 + i});
    Triangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void DrawList::Line(float x0, float y0, float x1, float y1, float t, SDL_Color color) {
    float dx = x1 - x0, dy = y1 - y0;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    RotatedRect((x0 + x1) / 2, (y0 + y1) / 2, len, t, std::atan2(dy, dx), color);
}

void DrawList::Texture(SDL_Texture* texture, const SDL_FPoint corners[4], SDL_Color tint, SDL_FRect uv) {
    if (!texture || tint.a == 0) return;
    SDL_Vertex v[4] = {V(corners[0].x, corners[0].y, tint, uv.x, uv.y),
                       V(corners[1].x, corners[1].y, tint, uv.x + uv.w, uv.y),
                       V(corners[2].x, corners[2].y, tint, uv.x + uv.w, uv.y + uv.h),
                       V(corners[3].x, corners[3].y, tint, uv.x, uv.y + uv.h)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    Triangles(texture, v, 4, idx, 6);
}

void DrawList::Texture(SDL_Texture* texture, float x, float y, float w, float h, SDL_Color tint) {
    SDL_FPoint c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    Texture(texture, c, tint);
}

uint64_t DrawList::Hash() const {
    uint64_t h = 1469598103934665603ull;
    h = Mix(h, vertices_.data(), vertices_.size() * sizeof(SDL_Vertex));
    h = Mix(h, indices_.data(), indices_.size() * sizeof(int));
    for (const Batch& b : batches_) {
        h = Mix(h, &b.texture, sizeof(b.texture));
        h = Mix(h, &b.clipOn, sizeof(b.clipOn));
        if (b.clipOn) h = Mix(h, &b.clip, sizeof(b.clip));
    }
    return h;
}

void DrawList::Flush(SDL_Renderer* renderer) const {
    for (const Batch& b : batches_) {
        SDL_RenderSetClipRect(renderer, b.clipOn ? &b.clip : nullptr);
        SDL_RenderGeometry(renderer, b.texture, vertices_.data() + b.firstVertex, b.vertexCount,
                           indices_.data() + b.firstIndex, b.indexCount);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace lotbreak
