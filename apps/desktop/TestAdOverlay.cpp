/*
 * Paints the ad state held by sdk::AdDisplay and turns taps on it into calls back to AdDisplay; no
 * ad state is kept here. Draw stores the window size, paints the banners and then, while an ad is
 * showing, the full-screen ad over them. Painting and Tap both compute the button and banner
 * rectangles from that stored size, so what is seen and what can be hit agree. Layout is measured
 * in reference units from the canvas frame, in window pixels with y running down.
 */
#include "apps/desktop/TestAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "apps/desktop/SpriteAtlas.h"
#include "engine/Canvas.h"
#include "sdk/AdDisplay.h"
#include "sdk/AdKinds.h"

namespace lotbreak {
namespace {
const SDL_Color kBadge{250, 204, 21, 255};
const SDL_Color kInk{17, 24, 39, 255};
constexpr float kReferencePerDp = 3;  // a 360 dp wide phone across the 1080 reference

std::string Describe(sdk::AdNetwork network, sdk::AdFormat format) {
    const char* kind = "Ad";
    switch (format) {
        case sdk::AdFormat::Interstitial:
            kind = "Interstitial";
            break;
        case sdk::AdFormat::Rewarded:
            kind = "Rewarded video";
            break;
        case sdk::AdFormat::RewardedInterstitial:
            kind = "Rewarded interstitial";
            break;
        case sdk::AdFormat::AppOpen:
            kind = "App-open ad";
            break;
        case sdk::AdFormat::Banner:
            kind = "Banner";
            break;
        case sdk::AdFormat::BigBanner:
            kind = "Big banner";
            break;
    }
    return sdk::AdNetworkName(network) + " \u00b7 " + kind;
}

bool Inside(const SDL_FRect& r, float x, float y) {
    return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}

// Canvas frame in window pixels.
SDL_FRect CanvasFrame(int width, int height) {
    // ReferenceToScreen counts y up from the bottom of the window while SDL counts down from the
    // top, so the frame's upper edge b.y becomes height - b.y. In a window 960 high, an upper edge
    // at 900 gives y = 60.
    engine::Vec2 a = engine::Canvas::ReferenceToScreen({0, 0});
    engine::Vec2 b = engine::Canvas::ReferenceToScreen(
        {engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight});
    (void)width;
    return SDL_FRect{a.x, height - b.y, b.x - a.x, b.y - a.y};
}

// A negative width stands for the full frame; other widths are converted from dp and capped at the
// frame. At 0.5 pixels per reference unit, 320 dp become 320 * 3 * 0.5 = 480 pixels of a 540 pixel
// frame. A height below 1 counts as 1 dp, so the rectangle does not collapse.
SDL_FRect BannerRect(const sdk::AdDisplay::BannerAd& b, int width, int height) {
    SDL_FRect f = CanvasFrame(width, height);
    float u = f.w / engine::Canvas::kReferenceWidth;
    float w = b.width < 0 ? f.w : std::min(f.w, b.width * kReferencePerDp * u);
    float h = std::max(1, b.height) * kReferencePerDp * u;
    const std::string& p = b.position;
    // Both axes start centred and a word found in the position moves the banner to that edge:
    // "TopLeft" sets both axes, while "Bottom" leaves x in the middle.
    float x = f.x + (f.w - w) / 2;
    if (p.find("Left") != std::string::npos) x = f.x;
    if (p.find("Right") != std::string::npos) x = f.x + f.w - w;
    float y = f.y + (f.h - h) / 2;
    if (p.find("Top") != std::string::npos) y = f.y;
    if (p.find("Bottom") != std::string::npos) y = f.y + f.h - h;
    return SDL_FRect{x, y, w, h};
}
}  // namespace

float TestAdOverlay::U() const {
    return engine::Canvas::ScaleFactor();
}

bool TestAdOverlay::Visible() const {
    return sdk::AdDisplay::IsShowing();
}

// Relies on the size stored by the last Draw; before the first one the defaults of width_ and
// height_ apply.
SDL_FRect TestAdOverlay::CloseButton() const {
    SDL_FRect f = CanvasFrame(width_, height_);
    float s = 120 * U();
    return SDL_FRect{f.x + f.w - s - 36 * U(), f.y + 60 * U(), s, s};
}

SDL_FRect TestAdOverlay::LearnMoreButton() const {
    SDL_FRect f = CanvasFrame(width_, height_);
    float w = 560 * U(), h = 130 * U();
    // The 330 units run from the frame's bottom to the button's top edge, so 200 units stay free
    // below a button 130 high.
    return SDL_FRect{f.x + (f.w - w) / 2, f.y + f.h - 330 * U(), w, h};
}

// The full-screen ad is tested first and swallows taps that miss its buttons, so nothing beneath
// it reacts, neither a banner nor the game.
bool TestAdOverlay::Tap(float x, float y) {
    if (Visible()) {
        if (Inside(CloseButton(), x, y))
            sdk::AdDisplay::Close();
        else if (Inside(LearnMoreButton(), x, y))
            sdk::AdDisplay::Click();
        return true;
    }
    // The first banner containing the point decides the result; later ones at the same spot are
    // not asked.
    for (const auto& b : sdk::AdDisplay::Banners())
        if (Inside(BannerRect(b, width_, height_), x, y)) return sdk::AdDisplay::ClickBanner(b.id);
    return false;
}

void TestAdOverlay::Label(DrawList& list, const char* text, float px, float x, float y, SDL_Color color,
                          bool bold, int align) {
    // Sizes under 6 pixels are raised to 6, which keeps a tiny window from asking for a font of
    // size 0.
    const auto& block = atlas_.Text(text, std::max(6, static_cast<int>(std::lround(px))), bold);
    // x is the left edge, middle or right edge of the text depending on align, and y is its top.
    // Centred on x = 300, a block 100 wide starts at 250.
    float left = align == 0 ? x : align == 1 ? x - block.w / 2.0f : x - block.w;
    for (const auto& p : block.pieces)
        list.Texture(p.texture, std::round(left + p.x), std::round(y + p.y), p.w, p.h,
                     p.tinted ? color : SDL_Color{255, 255, 255, 255});
}

void TestAdOverlay::Draw(DrawList& list, int width, int height) {
    // Stored before anything is drawn, because the rectangle helpers used below, and later Tap,
    // read these members.
    width_ = width;
    height_ = height;
    DrawBanners(list);
    if (Visible()) DrawFullScreen(list);
}

void TestAdOverlay::DrawBanners(DrawList& list) {
    const float u = U();
    for (const auto& b : sdk::AdDisplay::Banners()) {
        SDL_FRect r = BannerRect(b, width_, height_);
        list.Gradient(r.x, r.y, r.w, r.h, SDL_Color{241, 245, 249, 255}, SDL_Color{226, 232, 240, 255});
        list.Rect(r.x, r.y, r.w, std::max(1.0f, 3 * u), SDL_Color{148, 163, 184, 255});
        // The marker takes 60% of the banner's height but at most 60 units: a 50 dp banner is 150
        // units high, so 90 is cut to 60.
        float bh = std::min(r.h * 0.6f, 60 * u);
        list.RoundedRect(r.x + 16 * u, r.y + (r.h - bh) / 2, 200 * u, bh, 10 * u, kBadge, kBadge);
        // The text is centred at 116 units, the middle of a marker that starts at 16 and is 200
        // wide. The description below starts at 240, clear of the marker's end at 216.
        Label(list, "TEST AD", bh * 0.55f, r.x + 116 * u, r.y + (r.h - bh * 0.78f) / 2, kInk, true, 1);
        std::string what = Describe(b.network, b.format);
        Label(list, what.c_str(), std::min(r.h * 0.36f, 40 * u), r.x + 240 * u, r.y + r.h * 0.3f,
              SDL_Color{51, 65, 85, 255}, false, 0);
    }
}

void TestAdOverlay::DrawFullScreen(DrawList& list) {
    // Visible and Current are separate calls, so the ad is checked again here before its fields
    // are read.
    auto ad = sdk::AdDisplay::Current();
    if (!ad) return;
    const float u = U();
    SDL_FRect f = CanvasFrame(width_, height_);
    // Covers the whole window first, so the bars outside the canvas frame do not show the game
    // when the window has another aspect.
    list.Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_), SDL_Color{10, 12, 20, 255});
    list.Gradient(f.x, f.y, f.w, f.h, SDL_Color{30, 41, 59, 255}, SDL_Color{15, 23, 42, 255});

    // The marker: nobody may take this for a real advertisement.
    list.RoundedRect(f.x + 36 * u, f.y + 70 * u, 300 * u, 100 * u, 20 * u, kBadge, kBadge);
    Label(list, "TEST AD", 56 * u, f.x + 186 * u, f.y + 88 * u, kInk, true, 1);
    std::string kind = Describe(ad->network, ad->format);
    Label(list, kind.c_str(), 40 * u, f.x + 36 * u, f.y + 200 * u, SDL_Color{203, 213, 225, 255}, false, 0);

    SDL_FRect close = CloseButton();
    list.Circle(close.x + close.w / 2, close.y + close.h / 2, close.w / 2, SDL_Color{241, 245, 249, 255});
    // k is half the cross's extent: on a button 120 units wide it is 26.4, which keeps both
    // strokes well inside the circle.
    float cx = close.x + close.w / 2, cy = close.y + close.h / 2, k = close.w * 0.22f;
    list.Line(cx - k, cy - k, cx + k, cy + k, 12 * u, kInk);
    list.Line(cx - k, cy + k, cx + k, cy - k, 12 * u, kInk);

    // The card in the middle.
    float cardW = 860 * u, cardH = 760 * u;
    float cardX = f.x + (f.w - cardW) / 2, cardY = f.y + 420 * u;
    list.RoundedRect(cardX, cardY, cardW, cardH, 48 * u, SDL_Color{51, 65, 85, 255},
                     SDL_Color{30, 41, 59, 255});
    atlas_.DrawEmoji(list, "\U0001F4FA",
                     SDL_FRect{f.x + (f.w - 220 * u) / 2, cardY + 70 * u, 220 * u, 220 * u});
    Label(list, "This is a test ad", 64 * u, f.x + f.w / 2, cardY + 330 * u, SDL_Color{255, 255, 255, 255},
          true, 1);
    Label(list, "No real advertisement is shown here.", 38 * u, f.x + f.w / 2, cardY + 430 * u,
          SDL_Color{203, 213, 225, 255}, false, 1);

    // Countdown ring with the seconds left.
    double remaining = sdk::AdDisplay::Remaining();
    bool done = sdk::AdDisplay::WatchedToEnd();
    // The centre lies 620 units below the card's top, so a ring of radius 90 ends at 710, inside
    // the card's 760.
    float ringX = f.x + f.w / 2, ringY = cardY + cardH - 140 * u, ringR = 90 * u;
    list.Circle(ringX, ringY, ringR, SDL_Color{15, 23, 42, 255});
    // The share already watched: with 12 of 30 seconds left it is 1 - 12 / 30 = 0.6. An ad without
    // a duration counts as fully watched, which also avoids dividing by zero.
    float fraction = ad->duration > 0 ? static_cast<float>(1 - remaining / ad->duration) : 1;
    list.Pie(ringX, ringY, ringR, ringR, fraction, done ? SDL_Color{34, 197, 94, 255} : kBadge);
    // Drawn after the pie to cover its middle. What stays visible is a ring with a width of 26% of
    // the radius, and the number goes on top of it.
    list.Circle(ringX, ringY, ringR * 0.74f, SDL_Color{30, 41, 59, 255});
    // Rounded up, so a started second still counts: 0.2 seconds left reads 1 rather than 0.
    std::string secs = done ? "\u2713" : std::to_string(static_cast<int>(std::ceil(remaining)));
    Label(list, secs.c_str(), 70 * u, ringX, ringY - 44 * u, SDL_Color{255, 255, 255, 255}, true, 1);

    std::string status;
    if (ad->rewarded)
        status =
            done ? "Reward earned \u2014 close the ad to collect it" : "Watch to the end to earn the reward";
    else
        status = done ? "The ad has ended \u2014 close it to go on" : "You can close the ad at any time";
    // The one case in regular weight is an ended ad without a reward; the other messages are bold.
    Label(list, status.c_str(), 40 * u, f.x + f.w / 2, cardY + cardH + 60 * u,
          done ? SDL_Color{134, 239, 172, 255} : SDL_Color{226, 232, 240, 255}, !done || ad->rewarded, 1);

    SDL_FRect more = LearnMoreButton();
    // A corner radius of half the height makes the ends fully round.
    list.RoundedRect(more.x, more.y, more.w, more.h, more.h / 2, SDL_Color{59, 130, 246, 255},
                     SDL_Color{37, 99, 235, 255});
    Label(list, "Learn more", 48 * u, more.x + more.w / 2, more.y + more.h * 0.22f,
          SDL_Color{255, 255, 255, 255}, true, 1);
}

}  // namespace lotbreak
