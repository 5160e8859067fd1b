#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/DrawList.h"
#include "apps/desktop/FontFinder.h"

namespace lotbreak {

// Pictures without art files: sprites drawn procedurally from their name, icons from Noto Color Emoji
// glyphs, and text in DejaVu Sans, both found through fontconfig.
//
// A sprite name is read by its words (camelCase, '_' or '-' separated, case ignored):
//  - an icon word draws that emoji: coin, star, trophy/league, gift/chest, lock, hint/bulb,
//    helicopter, skull/skeleton/boss, car, signal/traffic, pedestrian/walker, flag/finish/race,
//    sound (with on/off), vibration (with on/off), settings/gear, home, shop/store, wheel/spin,
//    calendar/daily, quest, video/rewarded/ad, play, hand/pointer, heart, clock/timer, check,
//    close/cross, back, info, crown, medal; a name that is itself an emoji draws it;
//  - a shape word picks the shape: button (raised, with a lip), panel/popup/card/dialog (large
//    rounded panel with a shadow), bg/background/overlay/rect/solid (plain), circle/dot/badge,
//    pill/bar/track/progress, ring/outline, glow; anything else is a rounded rectangle;
//  - a colour word gives the base colour (green, red, blue, yellow/gold, orange, purple, pink,
//    grey/gray, black, white, dark, teal), multiplied by the Image's colour;
//  - a sound or vibration icon in a box wider than tall is a switch: a track, green when on and grey
//    when off, with the icon in its knob on the matching side.
// Measures and colours of the shapes come from UiStyle.
class SpriteAtlas {
  public:
    struct TextPiece {
        SDL_Texture* texture;
        float x, y, w, h;
        bool tinted;  // text takes the label's colour; emoji keep theirs
    };
    struct TextBlock {
        std::vector<TextPiece> pieces;
        int w = 0, h = 0;
    };

    SpriteAtlas() = default;
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    void SetRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }
    // Frees every texture and font; call before the renderer or the font library goes away.
    void Release();

    // Text of `px` pixels; lines longer than `wrapWidth` (> 0) are wrapped. A text of several lines
    // lines them up by `lineAlign` (0 left, 1 centre, 2 right); "\r\n" is one line break.
    const TextBlock& Text(const std::string& text, int px, bool bold, int wrapWidth = 0, int lineAlign = 0);
    // An emoji glyph rendered once at the font's bitmap size; null when the font lacks it.
    SDL_Texture* Emoji(const std::string& utf8, int* w = nullptr, int* h = nullptr);

    // Draws sprite `name` into `rect` (window pixels); `unit` is pixels per reference unit.
    // fillMethod: 0 none, 1 horizontal, 2 vertical, 3 radial (from the top, clockwise).
    enum class Look { Normal, Pressed, Disabled };
    // `angle` turns the sprite clockwise (radians) about the rectangle's centre.
    void DrawSprite(DrawList& list, const std::string& name, SDL_FRect rect, SDL_Color tint, float unit,
                    float fill = 1, int fillMethod = 0, Look look = Look::Normal, float angle = 0);
    // Draws an emoji fitted into a rectangle, keeping its aspect.
    void DrawEmoji(DrawList& list, const std::string& utf8, SDL_FRect rect,
                   SDL_Color tint = {255, 255, 255, 255}, float angle = 0);

    // Drops text textures not used for a while.
    void EndFrame();
    size_t cachedTexts() const { return texts_.size(); }

    enum class Shape { Rounded, Button, Panel, Rect, Circle, Pill, Ring, Glow, Emoji };
    struct Style {
        Shape shape = Shape::Rounded;
        SDL_Color base{255, 255, 255, 255};
        std::string emoji;
        bool toggle = false;  // an on/off icon (sound, vibration)
        bool on = false;
        bool edged = false;  // a badge: drawn with a white edge
    };
    // How a sprite name is drawn (exposed for tests).
    static Style StyleOf(const std::string& name);
    const Style& CachedStyle(const std::string& name);

  private:
    // Looked up once, on the first text or icon.
    const FontFinder::Paths& FontPaths();
    TTF_Font* Font(int px, bool bold);
    TTF_Font* EmojiFont();
    void AddRuns(TextBlock& block, const std::string& text, int px, bool bold, int wrapWidth, int lineAlign);
    SDL_Texture* MakeTexture(SDL_Surface* surface);
    void DrawShape(DrawList& list, const Style& style, SDL_FRect r, SDL_Color color, float unit,
                   bool pressed);
    void DrawSwitch(DrawList& list, const Style& style, SDL_FRect r, float unit, Look look);
    void DrawTurnedShape(DrawList& list, const Style& style, SDL_FRect r, SDL_Color color, float unit,
                         float angle, float fill, int fillMethod);

    struct TextEntry {
        TextBlock block;
        uint64_t lastUsed = 0;
    };
    struct EmojiEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    SDL_Renderer* renderer_ = nullptr;
    std::map<int, TTF_Font*> fonts_;
    std::optional<FontFinder::Paths> fontPaths_;
    TTF_Font* emojiFont_ = nullptr;
    bool emojiTried_ = false;
    std::map<std::string, TextEntry> texts_;
    std::map<std::string, EmojiEntry> emoji_;
    std::map<std::string, Style> styles_;
    uint64_t frame_ = 0;
};

}  // namespace lotbreak
