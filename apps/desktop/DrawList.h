#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace lotbreak {

// One frame's drawing in window pixels (origin top left): filled rectangles, texture copies and
// triangle batches, in order. Upright shapes become rows of rectangles and upright pictures plain
// copies, which software rasterisers draw far faster than large triangles. Building the list is
// cheap; the window only rasterises and presents when its hash differs from the last frame's, which
// keeps an idle screen nearly free.
class DrawList {
  public:
    void Clear();
    // Limits the following drawing to a rectangle (null: the whole window).
    void SetClip(const SDL_Rect* rect);
    const SDL_Rect* clip() const { return clipOn_ ? &clip_ : nullptr; }

    void Triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                   int indexCount);
    // A convex polygon as a fan from its first point.
    void Polygon(const SDL_FPoint* points, int count, SDL_Color color);
    void Rect(float x, float y, float w, float h, SDL_Color color);
    // A rectangle with a top and a bottom colour.
    void Gradient(float x, float y, float w, float h, SDL_Color top, SDL_Color bottom);
    void RotatedRect(float cx, float cy, float w, float h, float angleRad, SDL_Color color);
    void RoundedRect(float x, float y, float w, float h, float radius, SDL_Color top, SDL_Color bottom);
    void Circle(float cx, float cy, float r, SDL_Color color);
    void Ellipse(float cx, float cy, float rx, float ry, float angleRad, SDL_Color color);
    void Ring(float cx, float cy, float r, float thickness, SDL_Color color);
    // A pie from the top (turned clockwise by `start` radians), clockwise, over `fraction` of the turn.
    void Pie(float cx, float cy, float rx, float ry, float fraction, SDL_Color color, float start = 0);
    // A rounded rectangle turned clockwise by `angle` radians about its centre.
    void TurnedRoundedRect(float cx, float cy, float w, float h, float radius, float angle, SDL_Color color);
    void Line(float x0, float y0, float x1, float y1, float thickness, SDL_Color color);
    // A textured quad; `corners` go clockwise from the top left.
    void Texture(SDL_Texture* texture, const SDL_FPoint corners[4], SDL_Color tint,
                 SDL_FRect uv = {0, 0, 1, 1});
    void Texture(SDL_Texture* texture, float x, float y, float w, float h, SDL_Color tint);

    uint64_t Hash() const;
    void Flush(SDL_Renderer* renderer) const;

    // Where one command draws (window pixels, within its clip) and a hash of what it draws. Two frames
    // whose lists match command for command but for a few differ only inside those few's boxes.
    struct Extent {
        SDL_Rect box;
        uint64_t hash;
        bool operator==(const Extent& o) const {
            return hash == o.hash && box.x == o.box.x && box.y == o.box.y && box.w == o.box.w &&
                   box.h == o.box.h;
        }
    };
    void Extents(std::vector<Extent>& out) const;
    // Boxes (apart, or merged where they overlap) holding every command of `now` that differs from
    // `before`, within a window of that size; false when the lists differ in length or over half the
    // window, where a whole redraw costs no more.
    static bool ChangedBoxes(const std::vector<Extent>& now, const std::vector<Extent>& before, int width,
                             int height, std::vector<SDL_Rect>& boxes);
    // Draws only what falls inside `within`, everything else left as it is on the target.
    void Flush(SDL_Renderer* renderer, const SDL_Rect& within) const;
    size_t commandCount() const { return cmds_.size(); }

  private:
    enum class Kind : uint8_t { Geometry, Fill, Copy };
    struct Cmd {
        Kind kind;
        bool clipOn;
        SDL_Color color;  // fills and copies
        SDL_Rect clip;
        SDL_Texture* texture;
        int first, count;            // vertices (geometry) or rectangles (fills)
        int firstIndex, indexCount;  // geometry
        SDL_FRect dest;              // copies
    };
    Cmd& Open(Kind kind, SDL_Texture* texture, SDL_Color color);
    SDL_Rect Box(const Cmd& c) const;
    void Draw(SDL_Renderer* renderer, const Cmd& c) const;
    void Fill(float x, float y, float w, float h, SDL_Color color);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_FRect> rects_;
    std::vector<Cmd> cmds_;
    bool clipOn_ = false;
    SDL_Rect clip_{};
};

// Colour helpers shared by the drawing classes.
SDL_Color Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
SDL_Color Shade(SDL_Color c, float factor);  // < 1 darker, > 1 lighter
SDL_Color WithAlpha(SDL_Color c, float alpha);

}  // namespace lotbreak
