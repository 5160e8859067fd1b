/*
 * Turns strings and sprite names into textures and draw commands, with no image files: glyphs come
 * from SDL_ttf fonts, everything else is built from shapes. Text splits a string into pieces
 * through AddRuns, which takes fonts from Font and colour glyphs from Emoji, and caches the
 * finished block. DrawSprite derives a style from the words in a name and passes it to the switch,
 * emoji, turned-shape or plain-shape drawing. Blocks borrow their emoji textures from the emoji
 * cache, so cleanup must tell owned pieces from borrowed ones. EndFrame advances the clock by
 * which unused text expires.
 */
#include "apps/desktop/SpriteAtlas.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "apps/desktop/UiStyle.h"
#include "engine/Log.h"

namespace lotbreak {
namespace {
constexpr int kEmojiBitmapSize = 109;  // the colour font's only bitmap size
// Counted in EndFrame calls. The sweep runs at every 60th call, so a text disappears 181 to 240
// calls after its last use.
constexpr uint64_t kTextKeepFrames = 180;

// Decodes UTF-8 into code points with their byte offsets; bad bytes read as U+FFFD.
struct CodePoint {
    uint32_t cp;
    size_t begin, end;
};
// The byte offsets let AddRuns cut runs out of the original string without encoding the code
// points again.
std::vector<CodePoint> Decode(const std::string& s) {
    std::vector<CodePoint> out;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot
        // start a sequence, such as a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        uint32_t cp = 0xFFFD;
        // A sequence cut off by the end of the string is consumed one byte at a time, which keeps
        // the reads below in bounds and guarantees progress.
        if (len == 0 || i + len > s.size()) {
            len = 1;
        } else {
            // The mask strips the length bits from the lead byte. For E2 AD 90, len is 3 and the
            // mask 0x0F, so cp goes 0x2, 0xAD, 0x2B50.
            cp = len == 1 ? c : (c & (0x7F >> len));
            for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back({cp, i, i + len});
        i += len;
    }
    return out;
}

// A "\r\n" line break is drawn as one "\n" (the font would show the carriage return as a break too).
std::string WithoutCarriageReturns(const std::string& text) {
    if (text.find('\r') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    // Only a '\r' directly before '\n' is dropped: "a\r\nb\rc" becomes "a\nb\rc".
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// Variation selector 16, the zero-width joiner and the skin tones modify or link emoji instead of
// starting one, so AddRuns keeps them in the run of the emoji before them.
bool IsJoiner(uint32_t cp) {
    return cp == 0xFE0F || cp == 0x200D || (cp >= 0x1F3FB && cp <= 0x1F3FF);
}

// Splits a name into lower-case words at non-letters and where a capital follows a character that
// is not one: "coinButton_2" gives "coin" and "button". A row of capitals does not split, so
// "HUDPanel" is the single word "hudpanel".
std::vector<std::string> Words(const std::string& name) {
    std::vector<std::string> words;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) words.push_back(cur);
        cur.clear();
    };
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = name[i];
        // A non-empty cur means a letter was already read, so i is at least 1 and name[i - 1]
        // exists.
        if (std::isupper(c) && !cur.empty() && !std::isupper(static_cast<unsigned char>(name[i - 1])))
            flush();
        if (std::isalpha(c)) {
            cur += static_cast<char>(std::tolower(c));
        } else {
            flush();
        }
    }
    flush();
    return words;
}

// With prefix set, a key matches anywhere inside a word, not just at its start: "bar" is found in
// "sidebar". Short keys need the exact form, or "ad" would match "shadow" and "car" would match
// "card".
bool HasWord(const std::vector<std::string>& words, std::initializer_list<const char*> keys, bool prefix) {
    for (const std::string& w : words)
        for (const char* k : keys) {
            std::string key(k);
            if (w == key || (prefix && w.find(key) != std::string::npos)) return true;
        }
    return false;
}
}  // namespace

SpriteAtlas::~SpriteAtlas() {
    Release();
}

// Must run while the renderer and SDL_ttf are still alive, as it destroys textures and closes
// fonts. Blocks from Text, textures from Emoji and fonts from Font are invalid afterwards. The
// font paths and the name styles stay cached.
void SpriteAtlas::Release() {
    // Untinted pieces point at textures owned by emoji_, which the next loop destroys; freeing
    // them here too would be a double free.
    for (auto& [key, e] : texts_)
        for (auto& p : e.block.pieces)
            if (p.tinted) SDL_DestroyTexture(p.texture);
    texts_.clear();
    for (auto& [key, e] : emoji_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    emoji_.clear();
    // A size that failed to open is stored as null, hence the test.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
    if (emojiFont_) TTF_CloseFont(emojiFont_);
    emojiFont_ = nullptr;
    // Lets the next EmojiFont call try to open the font again.
    emojiTried_ = false;
}

// The search runs on first use and its result is kept, also across Release.
const FontFinder::Paths& SpriteAtlas::FontPaths() {
    if (!fontPaths_) fontPaths_ = FontFinder::Find();
    return *fontPaths_;
}

// Returns null if the font cannot be opened, and caches that result too, so a missing font is not
// retried for the same size and weight until Release.
TTF_Font* SpriteAtlas::Font(int px, bool bold) {
    px = std::clamp(px, 4, 400);
    // Size and weight share one integer: 20 regular is 40, 20 bold is 41. The clamp comes first,
    // so sizes 2 and 4 use the same font.
    int key = px * 2 + (bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const std::string& path = FontPaths().*(bold ? &FontFinder::Paths::bold : &FontFinder::Paths::regular);
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), px);
    // The map is empty only for the first request, and failures are stored as well, so a missing
    // font is reported once and not for each size.
    if (!font && fonts_.empty())
        engine::Log::Error("No text font: fontconfig found " + (path.empty() ? "no sans-serif font" : path) +
                           " (install fonts-dejavu-core)");
    fonts_[key] = font;
    return font;
}

TTF_Font* SpriteAtlas::EmojiFont() {
    if (!emojiTried_) {
        // Set before the attempt, so a failure costs one try and one warning; later calls just
        // return null.
        emojiTried_ = true;
        const std::string& path = FontPaths().emoji;
        if (!path.empty()) emojiFont_ = TTF_OpenFont(path.c_str(), kEmojiBitmapSize);
        if (!emojiFont_) engine::Log::Warning("Noto Color Emoji not found; icons are drawn as shapes");
    }
    return emojiFont_;
}

// Takes ownership of the surface and frees it on every path, so callers must read its width and
// height beforehand. Returns null without a surface or a renderer.
SDL_Texture* SpriteAtlas::MakeTexture(SDL_Surface* surface) {
    if (!surface || !renderer_) {
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// The texture stays owned by emoji_. Failed glyphs are cached too, including those requested while
// there is no renderer, and remain null until Release. The size is that of the bitmap, so callers
// scale it themselves.
SDL_Texture* SpriteAtlas::Emoji(const std::string& utf8, int* w, int* h) {
    auto it = emoji_.find(utf8);
    if (it == emoji_.end()) {
        EmojiEntry e;
        if (TTF_Font* f = EmojiFont()) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
            if (s) {
                e.w = s->w;
                e.h = s->h;
            }
            e.texture = MakeTexture(s);
        }
        it = emoji_.emplace(utf8, e).first;
    }
    if (w) *w = it->second.w;
    if (h) *h = it->second.h;
    return it->second.texture;
}

// Text without emoji is rendered as one wrapped and aligned texture; as soon as one emoji occurs,
// the text is laid out run by run. Both ways render glyphs in white, so that a tint at draw time
// can give them any colour.
void SpriteAtlas::AddRuns(TextBlock& block, const std::string& text, int px, bool bold, int wrapWidth,
                          int lineAlign) {
    TTF_Font* font = Font(px, bold);
    if (!font) return;
    const SDL_Color white{255, 255, 255, 255};
    auto cps = Decode(text);
    // The main emoji blocks always count as emoji. Older symbols do so only when variation
    // selector 16 follows or the text font has no glyph for them: U+2B50 alone stays text if the
    // font has it.
    auto emojiAt = [&](size_t i) {
        uint32_t cp = cps[i].cp;
        bool next = i + 1 < cps.size() && cps[i + 1].cp == 0xFE0F;
        if (cp >= 0x1F000 && cp <= 0x1FAFF) return true;
        bool symbol = (cp >= 0x2300 && cp <= 0x23FF) || (cp >= 0x2600 && cp <= 0x27BF) ||
                      (cp >= 0x2B00 && cp <= 0x2BFF);
        return symbol && (next || !TTF_GlyphIsProvided32(font, cp));
    };
    bool anyEmoji = false;
    for (size_t i = 0; i < cps.size(); ++i) anyEmoji = anyEmoji || emojiAt(i);
    const int lineH = TTF_FontLineSkip(font);
    if (!anyEmoji) {
        // Alignment is a setting of the cached font, which other texts share, so it is put back to
        // left right after rendering.
        TTF_SetFontWrappedAlign(font, lineAlign == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                      : lineAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_LEFT);
        // A width of 0 breaks only at '\n'. The parameter is unsigned, so a negative width would
        // turn into a huge one without the max.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, std::max(0, wrapWidth));
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_LEFT);
        if (!s) return;
        int w = s->w, h = s->h;
        if (SDL_Texture* t = MakeTexture(s)) {
            block.pieces.push_back({t, 0, 0, static_cast<float>(w), static_cast<float>(h), true});
            block.w = w;
            block.h = h;
        }
        return;
    }
    // Mixed text and emoji: one line per '\n', runs side by side.
    float x = 0, y = 0;
    size_t i = 0;
    // Lines start at x 0 and break only at '\n' here; wrapWidth and lineAlign have no effect on
    // this path.
    while (i < cps.size()) {
        if (cps[i].cp == '\n') {
            // The block is as wide as its widest line.
            block.w = std::max(block.w, static_cast<int>(x));
            x = 0;
            y += lineH;
            ++i;
            continue;
        }
        bool emoji = emojiAt(i);
        // An emoji run takes in modifiers and whatever follows a zero-width joiner, so a thumbs-up
        // with a skin tone is one glyph, while two separate emoji make two runs. A text run ends
        // at a line break or the next emoji.
        size_t j = i + 1;
        if (emoji) {
            while (j < cps.size() && (IsJoiner(cps[j].cp) || cps[j - 1].cp == 0x200D)) ++j;
        } else {
            while (j < cps.size() && cps[j].cp != '\n' && !emojiAt(j)) ++j;
        }
        std::string run = text.substr(cps[i].begin, cps[j - 1].end - cps[i].begin);
        if (emoji) {
            int ew = 0, eh = 0;
            if (SDL_Texture* t = Emoji(run, &ew, &eh); t && eh > 0) {
                // Scales the bitmap to 92% of the line height, keeping its proportions: 100 x 100
                // on a 50-pixel line becomes 46 x 46, placed 2 pixels down.
                float hh = lineH * 0.92f, ww = ew * hh / eh;
                // The final false marks the texture as borrowed from emoji_, so Release and
                // EndFrame do not destroy it with the block.
                block.pieces.push_back({t, x, y + (lineH - hh) / 2, ww, hh, false});
                x += ww + px * 0.08f;
            }
        } else if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.c_str(), white)) {
            int w = s->w, h = s->h;
            if (SDL_Texture* t = MakeTexture(s)) {
                block.pieces.push_back({t, x, y, static_cast<float>(w), static_cast<float>(h), true});
                x += w;
            }
        }
        i = j;
    }
    // The last line has no '\n' to record its width, so it is counted here. Two lines of 30 pixels
    // give y = 30 and a height of 60; a trailing '\n' adds an empty line.
    block.w = std::max(block.w, static_cast<int>(std::ceil(x)));
    block.h = static_cast<int>(y) + lineH;
}

// The returned reference holds until EndFrame drops the entry or Release clears the cache, so
// fetch the block again each frame; doing so also keeps it alive.
const SpriteAtlas::TextBlock& SpriteAtlas::Text(const std::string& text, int px, bool bold, int wrapWidth,
                                                int lineAlign) {
    // Everything that affects the pixels is in the key, for example "24b0a1|OK". The text comes
    // last, so its content cannot be mistaken for one of the numbers.
    std::string key = std::to_string(px) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "a" +
                      std::to_string(lineAlign) + "|" + text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextEntry e;
        // Empty text, or text whose font is missing, is cached as a block without pieces.
        if (!text.empty()) AddRuns(e.block, WithoutCarriageReturns(text), px, bold, wrapWidth, lineAlign);
        it = texts_.emplace(std::move(key), std::move(e)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.block;
}

void SpriteAtlas::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Expired blocks free only their own textures; emoji stay cached for other texts.
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            for (auto& p : it->second.block.pieces)
                if (p.tinted) SDL_DestroyTexture(p.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// Tries, in order, a name that is itself an emoji, an icon word and a shape word. Only shapes go
// on to pick a colour word; a name that matches nothing keeps the defaults of Style.
SpriteAtlas::Style SpriteAtlas::StyleOf(const std::string& name) {
    Style s;
    if (name.empty()) return s;
    // A first byte of 0x80 or more is not ASCII, so the whole name is taken as the glyph to draw.
    if (static_cast<unsigned char>(name[0]) >= 0x80) {
        s.shape = Shape::Emoji;
        s.emoji = name;
        return s;
    }
    auto w = Words(name);
    auto has = [&](std::initializer_list<const char*> k) { return HasWord(w, k, true); };
    auto word = [&](std::initializer_list<const char*> k) { return HasWord(w, k, false); };
    bool off = word({"off", "mute", "muted", "disabled"});

    struct Icon {
        std::initializer_list<const char*> keys;
        bool prefix;
        const char* emoji;
    };
    // The first matching row wins, so order matters. "lock" needs the exact word, otherwise
    // "clock" would get the padlock before its own row is reached. A null emoji marks the
    // switches, whose glyph depends on the on/off words.
    static const Icon icons[] = {
        {{"sound", "music", "audio"}, true, nullptr},  // on/off below
        {{"vibration", "vibrate", "haptic"}, true, nullptr},
        {{"coin", "coins", "money", "cash"}, true, "\U0001FA99"},
        {{"star", "stars"}, true, "\u2B50"},
        {{"trophy", "league", "cup"}, true, "\U0001F3C6"},
        {{"gift", "chest", "present"}, true, "\U0001F381"},
        {{"lock", "locked"}, false, "\U0001F512"},
        {{"hint", "bulb", "idea"}, true, "\U0001F4A1"},
        {{"helicopter", "heli", "chopper"}, true, "\U0001F681"},
        {{"skull", "skeleton", "boss"}, true, "\U0001F480"},
        {{"car", "vehicle"}, false, "\U0001F697"},
        {{"signal", "traffic"}, true, "\U0001F6A6"},
        {{"pedestrian", "walker", "person"}, true, "\U0001F6B6"},
        {{"flag", "finish", "race"}, true, "\U0001F3C1"},
        {{"settings", "setting", "gear", "cog"}, true, "\u2699\uFE0F"},
        {{"home", "house"}, true, "\U0001F3E0"},
        {{"shop", "store", "cart"}, true, "\U0001F6D2"},
        {{"wheel", "spin"}, true, "\U0001F3A1"},
        {{"quest", "quests", "task"}, true, "\U0001F4DC"},
        {{"calendar", "daily", "login"}, true, "\U0001F4C5"},
        {{"video", "rewarded", "ad", "ads", "tv"}, false, "\U0001F4FA"},
        {{"play"}, false, "\u25B6\uFE0F"},
        {{"hand", "pointer", "finger", "tap"}, false, "\U0001F446"},
        {{"heart", "life"}, false, "\u2764\uFE0F"},
        {{"clock", "timer", "time"}, false, "\u23F0"},
        {{"check", "tick", "done", "claimed"}, false, "\u2705"},
        {{"close", "cross", "exit"}, false, "\u274C"},
        {{"back", "return"}, false, "\u2B05\uFE0F"},
        {{"info"}, false, "\u2139\uFE0F"},
        {{"crown"}, false, "\U0001F451"},
        {{"medal"}, false, "\U0001F3C5"},
        {{"multiplier", "boost"}, true, "\U0001F525"},
    };
    // A word that names a shape wins over an icon (a "coinButton" is a button).
    bool shapeWord = has({"button", "panel", "popup", "card", "dialog", "window", "background", "overlay",
                          "bar", "track", "progress", "slider", "glow", "frame"}) ||
                     word({"bg", "rect", "solid", "ring", "outline", "circle", "dot", "badge", "pill"});
    // The word "icon" overrides a shape word: "coinButton" is a button, "coinButtonIcon" a coin.
    if (!shapeWord || has({"icon"})) {
        for (const Icon& icon : icons) {
            if (!HasWord(w, icon.keys, icon.prefix)) continue;
            if (icon.emoji == nullptr) {
                bool sound = HasWord(w, {"sound", "music", "audio"}, true);
                // "soundOff" contains the word "off", so it gets the muted speaker and on = false;
                // plain "sound" is on.
                s.emoji = sound ? (off ? "\U0001F507" : "\U0001F50A") : (off ? "\U0001F4F4" : "\U0001F4F3");
                s.toggle = true;
                s.on = !off;
            } else {
                s.emoji = icon.emoji;
            }
            s.shape = Shape::Emoji;
            return s;
        }
    }
    // Earlier tests win: "buttonBackground" is a button and "progressBackground" a pill, not
    // rectangles.
    if (has({"button", "btn"}))
        s.shape = Shape::Button;
    else if (has({"panel", "popup", "card", "dialog", "window", "frame", "screen"}))
        s.shape = Shape::Panel;
    else if (word({"circle", "dot", "dots", "badge", "bubble", "round"}))
        s.shape = Shape::Circle;
    else if (has({"pill", "bar", "track", "progress", "slider", "loading"}))
        s.shape = Shape::Pill;
    else if (word({"ring", "outline"}))
        s.shape = Shape::Ring;
    else if (has({"glow", "shine", "highlight"}))
        s.shape = Shape::Glow;
    else if (has({"background", "overlay", "blocker", "fade"}) ||
             word({"bg", "rect", "solid", "fill", "white", "black", "dim"}))
        s.shape = Shape::Rect;
    s.edged = s.shape == Shape::Circle && word({"badge", "alert"});

    struct Tone {
        const char* key;
        SDL_Color color;
    };
    static const Tone tones[] = {
        {"green", {67, 182, 73, 255}},   {"red", {229, 72, 77, 255}},     {"blue", {59, 130, 246, 255}},
        {"yellow", {245, 197, 66, 255}}, {"gold", {240, 180, 41, 255}},   {"orange", {245, 140, 30, 255}},
        {"purple", {139, 92, 246, 255}}, {"pink", {236, 72, 153, 255}},   {"teal", {20, 184, 166, 255}},
        {"grey", {154, 163, 173, 255}},  {"gray", {154, 163, 173, 255}},  {"black", {20, 22, 28, 255}},
        {"dark", {38, 44, 58, 255}},     {"white", {255, 255, 255, 255}},
    };
    // Table order decides, not the order in the name: "darkGreen" is green, because "green" is
    // listed before "dark".
    for (const Tone& t : tones)
        if (HasWord(w, {t.key}, true)) {
            s.base = t.color;
            break;
        }
    return s;
}

// Styles depend on the name alone, so each name is split and matched once rather than at every
// draw.
const SpriteAtlas::Style& SpriteAtlas::CachedStyle(const std::string& name) {
    auto it = styles_.find(name);
    if (it == styles_.end()) it = styles_.emplace(name, StyleOf(name)).first;
    return it->second;
}

namespace {
// 255 leaves the other factor unchanged, so a white tint shows the base colour as it is; 128 times
// 128 gives 64.
SDL_Color Multiply(SDL_Color a, SDL_Color b) {
    return SDL_Color{static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
                     static_cast<uint8_t>(a.b * b.b / 255), static_cast<uint8_t>(a.a * b.a / 255)};
}
}  // namespace

void SpriteAtlas::DrawEmoji(DrawList& list, const std::string& utf8, SDL_FRect r, SDL_Color tint,
                            float angle) {
    int w = 0, h = 0;
    SDL_Texture* t = Emoji(utf8, &w, &h);
    // Without a glyph a yellow dot marks the place, taking only its opacity from the tint.
    if (!t || w <= 0 || h <= 0) {
        list.Circle(r.x + r.w / 2, r.y + r.h / 2, std::min(r.w, r.h) * 0.4f,
                    WithAlpha(Rgba(250, 200, 60), tint.a / 255.f));
        return;
    }
    // The smaller ratio fits the whole glyph in the box: 136 x 128 in a 64 x 32 box scales by 0.25
    // to 34 x 32, centred with 15 pixels on either side.
    float s = std::min(r.w / w, r.h / h);
    float dw = w * s, dh = h * s;
    if (angle == 0) return list.Texture(t, r.x + (r.w - dw) / 2, r.y + (r.h - dh) / 2, dw, dh, tint);
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2, c = std::cos(angle), sn = std::sin(angle);
    // Turns a point around the box centre; as y points down, a positive angle is clockwise on
    // screen.
    auto P = [&](float lx, float ly) { return SDL_FPoint{cx + lx * c - ly * sn, cy + lx * sn + ly * c}; };
    SDL_FPoint corners[4] = {P(-dw / 2, -dh / 2), P(dw / 2, -dh / 2), P(dw / 2, dh / 2), P(-dw / 2, dh / 2)};
    list.Texture(t, corners, tint);
}

void SpriteAtlas::DrawSwitch(DrawList& list, const Style& style, SDL_FRect r, float unit, Look look) {
    SDL_Color track = style.on ? UiStyle::kSwitchOn : UiStyle::kSwitchOff;
    if (look == Look::Pressed) track = Shade(track, 0.86f);
    if (look == Look::Disabled) track = WithAlpha(track, 0.5f);
    float rad = r.h / 2;
    // Drawn first and 4 units lower, so that only its lower edge shows below the track as
    // thickness.
    list.RoundedRect(r.x, r.y + 4 * unit, r.w, r.h, rad, Shade(track, 0.7f), Shade(track, 0.7f));
    list.RoundedRect(r.x, r.y, r.w, r.h, rad, Shade(track, 1.08f), Shade(track, 0.92f));
    // For a height of 50 the inset is 4 and the knob 42, so an "on" knob starts 46 pixels before
    // the right edge.
    float inset = std::max(2.0f, r.h * 0.08f), knob = r.h - 2 * inset;
    float kx = style.on ? r.x + r.w - inset - knob : r.x + inset;
    list.Ellipse(kx + knob / 2, r.y + inset + knob / 2 + 3 * unit, knob / 2, knob / 2, 0,
                 WithAlpha(Rgba(0, 0, 0), 0.2f));
    list.Ellipse(kx + knob / 2, r.y + inset + knob / 2, knob / 2, knob / 2, 0, UiStyle::kSwitchKnob);
    float icon = knob * 0.66f;
    SDL_Color tint = style.on ? SDL_Color{255, 255, 255, 255} : SDL_Color{160, 160, 160, 230};
    DrawEmoji(list, style.emoji,
              SDL_FRect{kx + (knob - icon) / 2, r.y + inset + (knob - icon) / 2, icon, icon}, tint);
}

void SpriteAtlas::DrawTurnedShape(DrawList& list, const Style& style, SDL_FRect r, SDL_Color c, float unit,
                                  float angle, float fill, int fillMethod) {
    // A horizontal or vertical fill keeps the left or bottom part of the turned shape.
    float w = r.w, h = r.h, cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    float cs = std::cos(angle), sn = std::sin(angle);
    // A clip rectangle cannot turn with the shape, so the shape itself is shortened and its centre
    // moved along the turned axis. Width 100 at fill 0.25 shifts by -37.5 and becomes 25 wide,
    // covering the left quarter. The shift needs the full width, so it is computed before the
    // scaling.
    if (fillMethod == 1 && fill < 1) {
        float shift = -w * (1 - fill) / 2;
        cx += shift * cs;
        cy += shift * sn;
        w *= fill;
    } else if (fillMethod == 2 && fill < 1) {
        float shift = h * (1 - fill) / 2;
        cx -= shift * sn;
        cy += shift * cs;
        h *= fill;
    }
    switch (style.shape) {
        case Shape::Circle:
        case Shape::Glow:
        case Shape::Ring:
            list.Ellipse(cx, cy, w / 2, h / 2, angle, c);
            break;
        case Shape::Rect:
            list.TurnedRoundedRect(cx, cy, w, h, 0, angle, c);
            break;
        case Shape::Pill:
            list.TurnedRoundedRect(cx, cy, w, h, std::min(w, h) / 2, angle, c);
            break;
        default:
            list.TurnedRoundedRect(cx, cy, w, h, std::min(24 * unit, std::min(w, h) / 3), angle, c);
            break;
    }
}

void SpriteAtlas::DrawShape(DrawList& list, const Style& style, SDL_FRect r, SDL_Color c, float unit,
                            bool pressed) {
    switch (style.shape) {
        case Shape::Rect:
            list.Rect(r.x, r.y, r.w, r.h, c);
            break;
        case Shape::Circle:
            if (style.edged) {
                // The edge is a full-size ellipse with the fill drawn smaller on top; the minimum
                // keeps it visible in small windows.
                float e = std::max(1.5f, UiStyle::kBadgeEdge * unit);
                list.Ellipse(r.x + r.w / 2, r.y + r.h / 2, r.w / 2, r.h / 2, 0,
                             WithAlpha(UiStyle::kBadgeEdgeColor, c.a / 255.f));
                list.Ellipse(r.x + r.w / 2, r.y + r.h / 2, r.w / 2 - e, r.h / 2 - e, 0, c);
            } else {
                list.Ellipse(r.x + r.w / 2, r.y + r.h / 2, r.w / 2, r.h / 2, 0, c);
            }
            break;
        case Shape::Pill:
            list.RoundedRect(r.x, r.y, r.w, r.h, std::min(r.w, r.h) / 2, c, c);
            break;
        case Shape::Ring:
            list.Ring(r.x + r.w / 2, r.y + r.h / 2, std::min(r.w, r.h) / 2, std::max(2.0f, 8 * unit), c);
            break;
        case Shape::Glow:
            // Six ellipses shrink from full size to 30%; they overlap most in the middle, which
            // makes the glow fade outwards.
            for (int i = 0; i < 6; ++i) {
                float k = 1 - i * 0.14f;
                list.Ellipse(r.x + r.w / 2, r.y + r.h / 2, r.w / 2 * k, r.h / 2 * k, 0, WithAlpha(c, 0.12f));
            }
            break;
        case Shape::Panel: {
            float rad = std::min(UiStyle::kCardRadius * unit, std::min(r.w, r.h) / 4);
            // The shadow's opacity follows that of the panel, so both fade together.
            SDL_Color drop = WithAlpha(Rgba(0, 0, 0), UiStyle::kCardShadowAlpha * c.a / 255.f);
            list.RoundedRect(r.x, r.y + UiStyle::kCardShadowDrop * unit, r.w, r.h, rad, drop, drop);
            list.RoundedRect(r.x, r.y, r.w, r.h, rad, c, Shade(c, 0.94f));
            break;
        }
        case Shape::Button: {
            float rad = std::min(UiStyle::kButtonRadius * unit, r.h / 2.5f);
            // The lip is at most a tenth of the height, 6 pixels for a 60-pixel button, but at
            // least 2. The face is shorter by the lip, and pressing slides it down over 70% of it,
            // so the total outline stays put.
            float lip = std::max(2.0f, std::min(UiStyle::kButtonLip * unit, r.h * 0.1f));
            float drop = pressed ? lip * 0.7f : 0;
            list.RoundedRect(r.x, r.y + lip, r.w, r.h - lip, rad, Shade(c, 0.62f), Shade(c, 0.62f));
            list.RoundedRect(r.x, r.y + drop, r.w, r.h - lip, rad, Shade(c, 1.18f), Shade(c, 0.92f));
            list.RoundedRect(r.x + rad * 0.5f, r.y + drop + (r.h - lip) * 0.08f, r.w - rad,
                             (r.h - lip) * 0.22f, (r.h - lip) * 0.11f,
                             WithAlpha(Rgba(255, 255, 255), 0.22f * c.a / 255.f),
                             WithAlpha(Rgba(255, 255, 255), 0.04f * c.a / 255.f));
            break;
        }
        case Shape::Emoji:
        case Shape::Rounded:
        default:
            list.RoundedRect(r.x, r.y, r.w, r.h, std::min(18 * unit, std::min(r.w, r.h) / 3), c,
                             Shade(c, 0.95f));
            break;
    }
}

// fillMethod 1 fills from the left, 2 from the bottom and 3 as a pie; 0 draws the whole sprite.
// Pies and turned sprites return early, and only upright partial fills use the clip.
void SpriteAtlas::DrawSprite(DrawList& list, const std::string& name, SDL_FRect r, SDL_Color tint, float unit,
                             float fill, int fillMethod, Look look, float angle) {
    const bool pressed = look == Look::Pressed;
    auto finish = [look](SDL_Color c) {
        if (look == Look::Pressed) return Shade(c, 0.86f);
        if (look != Look::Disabled) return c;
        // The weights add up to 100, so white stays 255 before the shading, and (229, 72, 77)
        // becomes 119.
        auto grey = static_cast<uint8_t>((c.r * 30 + c.g * 59 + c.b * 11) / 100);
        return Shade(SDL_Color{grey, grey, grey, c.a}, 0.85f);
    };
    if (r.w <= 0 || r.h <= 0 || tint.a == 0) return;
    const Style& style = CachedStyle(name);
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fillMethod == 3) {
        // Radial fills are pies over the sprite's box, whatever its shape.
        SDL_Color c = finish(style.shape == Shape::Emoji ? tint : Multiply(style.base, tint));
        list.Pie(r.x + r.w / 2, r.y + r.h / 2, r.w / 2, r.h / 2, fill, c, angle);
        return;
    }
    if (angle != 0) {
        if (style.shape == Shape::Emoji) {
            SDL_Color t = look == Look::Disabled
                              ? SDL_Color{150, 150, 150, static_cast<uint8_t>(tint.a * 0.75f)}
                              : tint;
            return DrawEmoji(list, style.emoji, r, t, angle);
        }
        if (fillMethod != 0 && fill <= 0) return;
        return DrawTurnedShape(list, style, r, finish(Multiply(style.base, tint)), unit, angle, fill,
                               fillMethod);
    }
    const SDL_Rect* old = list.clip();
    // Copied by value, because SetClip below may change what the pointer refers to; afterwards old
    // serves only to tell whether there was a clip.
    SDL_Rect saved = old ? *old : SDL_Rect{};
    bool clipped = false;
    if ((fillMethod == 1 || fillMethod == 2) && fill < 1) {
        if (fill <= 0) return;
        // Starts are rounded down and sizes up, with a spare pixel so that fractional edges are
        // not cut off. A vertical fill of 0.25 on a box at y 0 and 100 high starts at 75 and is 26
        // high.
        SDL_Rect c =
            fillMethod == 1
                ? SDL_Rect{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                           static_cast<int>(std::ceil(r.w * fill)), static_cast<int>(std::ceil(r.h)) + 1}
                : SDL_Rect{static_cast<int>(std::floor(r.x)),
                           static_cast<int>(std::floor(r.y + r.h * (1 - fill))),
                           static_cast<int>(std::ceil(r.w)) + 1, static_cast<int>(std::ceil(r.h * fill)) + 1};
        // Keeps a partial fill inside the clip that was already set.
        if (old) SDL_IntersectRect(&c, old, &c);
        list.SetClip(&c);
        clipped = true;
    }
    // A sound or vibration toggle becomes a sliding switch only in a wide enough box; in a
    // narrower one it is drawn as its emoji.
    if (style.toggle && r.w >= r.h * UiStyle::kSwitchAspect) {
        DrawSwitch(list, style, r, unit, look);
    } else if (style.shape == Shape::Emoji) {
        // Glyph colours cannot be desaturated; a disabled icon is dimmed instead.
        SDL_Color t = look == Look::Disabled  ? SDL_Color{150, 150, 150, static_cast<uint8_t>(tint.a * 0.75f)}
                      : look == Look::Pressed ? Shade(tint, 0.86f)
                                              : tint;
        DrawEmoji(list, style.emoji, r, t);
    } else {
        DrawShape(list, style, r, finish(Multiply(style.base, tint)), unit, pressed);
    }
    if (clipped) list.SetClip(old ? &saved : nullptr);
}

}  // namespace lotbreak
