/*
 * Paints the scene's canvases into a DrawList, back to front. Draw sorts the root canvases and
 * DrawObject then walks each tree, painting an element before its children so that children lie on
 * top. Pulse, greying, turn and opacity travel down as arguments, while the clip and the scroll
 * view's fade data are shared state that an element changes for its subtree and puts back
 * afterwards. Shapes, emoji and text textures come from the SpriteAtlas, and particles from
 * ParticleDrawer. Rectangles arrive in reference units with y up and are converted to window
 * pixels with y down before use.
 */
#include "apps/desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "apps/desktop/DrawnComponents.h"
#include "apps/desktop/ParticleDrawer.h"
#include "apps/desktop/SpriteAtlas.h"
#include "apps/desktop/UiStyle.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleEffect.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace lotbreak {
namespace {
SDL_Color ToSdl(const engine::Color& c) {
    // Out-of-range channels are clamped first, as converting them directly would overflow the
    // byte. Adding 0.5 rounds to nearest: 0.5 * 255 + 0.5 gives 128.
    auto ch = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return SDL_Color{ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Day tiles and the like: an animator's "rewarded" draws its element as collected (greyed, with a
// check mark), "available" as the one to take now (breathing, with a bright edge).
bool Collected(const engine::Animator* a) {
    return a && a->enabled() && a->GetBool("rewarded");
}
bool Offered(const engine::Animator* a) {
    // Collected wins when both parameters are set, so an element does not get the bright edge and
    // the check mark together.
    return a && a->enabled() && a->GetBool("available") && !Collected(a);
}

// An animator that is in a named state or has a parameter set draws its element breathing; a
// collected element stays still.
bool Animated(const engine::Animator* a) {
    // Takes a null animator, so callers can pass the component without checking that the object
    // has one.
    if (!a || !a->enabled() || Collected(a)) return false;
    for (const auto& [name, on] : a->parameters())
        if (on) return true;
    std::string s = a->state;
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    // The state was lower-cased above, so "Idle" and "idle" both count as resting.
    return !s.empty() && s != "idle" && s != "default" && s != "none" && s != "off";
}

// Rounds outwards so that partly covered pixels are kept: x = 10.4 with width 5.2 ends at 15.6 and
// becomes 10 to 16, a width of 6.
SDL_Rect ToInt(const SDL_FRect& r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

SDL_FRect UiRenderer::ToPixels(const engine::Rect& r, int height) {
    engine::Vec2 a = engine::Canvas::ReferenceToScreen({r.x, r.y});
    engine::Vec2 b = engine::Canvas::ReferenceToScreen({r.x + r.width, r.y + r.height});
    // The upper edge in reference space is b.y, and it becomes the top of the SDL rectangle.
    return SDL_FRect{a.x, height - b.y, b.x - a.x, b.y - a.y};
}

void UiRenderer::Draw(DrawList& list, int width, int height) {
    width_ = width;
    height_ = height;
    unit_ = engine::Canvas::ScaleFactor();
    std::vector<std::pair<int, engine::GameObject*>> canvases;
    for (engine::GameObject* g : engine::World::Objects()) {
        // Takes root objects only. A canvas nested under another is painted by DrawObject at its
        // place in the tree, whatever its sorting order.
        if (g->transform()->parent() || !g->activeInHierarchy() || g->isDestroyed()) continue;
        if (auto* c = DrawnComponents::Of(g).canvas) canvases.emplace_back(c->sortingOrder, g);
    }
    // Stable, so canvases with equal sorting order keep the order in which World lists them.
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, g] : canvases) {
        auto* rt = DrawnComponents::Of(g).rect;
        // DrawOverlay measures against this rectangle, so it must be set before the canvas's tree
        // is walked. A canvas without a RectTransform counts as the full reference area.
        canvasRect_ =
            rt ? rt->CanvasRect()
               : engine::Rect{0, 0, engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight};
        DrawObject(list, g, 1, false, Turn{});
    }
    list.SetClip(nullptr);
}

// The new turn acts first and the parents' turn after it, so q is given in unturned pixels. A
// quarter turn about (10, 0) on top of no turn yields the offset (10, -10), and Apply then maps
// (10, 0) back onto itself.
UiRenderer::Turn UiRenderer::Turn::Then(float angle, float qx, float qy) const {
    // this ∘ (turn by `angle` about q): p -> R(a + angle) p + R(a)(q - R(angle) q) + t
    float c = std::cos(angle), s = std::sin(angle);
    float rx = qx - (qx * c - qy * s), ry = qy - (qx * s + qy * c);
    float ca = std::cos(this->angle), sa = std::sin(this->angle);
    return Turn{this->angle + angle, tx + rx * ca - ry * sa, ty + rx * sa + ry * ca};
}

// With y running down, a positive angle turns clockwise on screen.
SDL_FPoint UiRenderer::Turn::Apply(float x, float y) const {
    float c = std::cos(angle), s = std::sin(angle);
    return SDL_FPoint{x * c - y * s + tx, x * s + y * c + ty};
}

float UiRenderer::EdgeFade(const SDL_FRect& e, const SDL_FRect& view) {
    // Whole elements stay as they are; one that the edge cuts fades with the part it has lost.
    if (e.h <= 0) return 1;
    // Measures the vertical overlap alone and goes negative for an element entirely outside, which
    // the clamp turns into 0.
    float visible = std::min(e.y + e.h, view.y + view.h) - std::max(e.y, view.y);
    float part = std::clamp(visible / e.h, 0.0f, 1.0f);
    // Stretches the range from kScrollFadeFrom to 1 over 0 to 1. If the threshold were 0.5, an
    // element three quarters visible would get (0.75 - 0.5) / 0.5 = 0.5, and one half visible
    // would be gone.
    return std::clamp((part - UiStyle::kScrollFadeFrom) / (1 - UiStyle::kScrollFadeFrom), 0.0f, 1.0f);
}

// Handles images that cover their whole canvas and returns false for others, which the caller then
// draws as ordinary sprites. A panel among the direct children marks a dialog, so the image
// becomes a dimming layer; otherwise it is a screen background and is made opaque. The object must
// have a RectTransform, as it is read without a check.
bool UiRenderer::DrawOverlay(DrawList& list, engine::GameObject* g, const engine::Image& img) {
    const float slack = 2;
    engine::Rect own = DrawnComponents::Of(g).rect->CanvasRect();
    const engine::Rect& c = canvasRect_;
    bool full = own.x <= c.x + slack && own.y <= c.y + slack && own.x + own.width >= c.x + c.width - slack &&
                own.y + own.height >= c.y + c.height - slack;
    if (!full || img.color.a <= 0 || img.fillAmount < 1 || !g->transform()->parent()) return false;
    bool card = false;
    for (engine::Transform* child : g->transform()->children()) {
        auto* ci = DrawnComponents::Of(child->gameObject()).image;
        if (child->gameObject()->activeSelf() && ci && ci->enabled() &&
            atlas_.CachedStyle(ci->sprite).shape == SpriteAtlas::Shape::Panel)
            card = true;
    }
    // Over the whole window: a window taller or wider than the canvas shows no strip of what lies below.
    const SDL_FRect all{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    SDL_Color color = ToSdl(img.color);
    if (card) {
        // Raises a faint dim to at least kModalDim and leaves a stronger one as it is.
        color.a = std::max<uint8_t>(color.a, static_cast<uint8_t>(UiStyle::kModalDim * 255));
        list.Rect(all.x, all.y, all.w, all.h, color);
    } else {
        color.a = 255;
        list.Gradient(all.x, all.y, all.w, all.h, color, Shade(color, UiStyle::kScreenShade));
    }
    return true;
}

// Draws one element and then its subtree. The element's own turn and pulse are combined with those
// passed in, and the results go on to the children; being greyed passes down in the same way. The
// steps run from geometry through visibility, image, text and effect to the scroll clip, then the
// children, the check mark and the restoring of shared state.
void UiRenderer::DrawObject(DrawList& list, engine::GameObject* g, float pulse, bool disabled, Turn turn,
                            float alpha) {
    if (!g->activeInHierarchy() || g->isDestroyed()) return;
    const DrawnComponents parts = DrawnComponents::Of(g);
    const SDL_Rect* oldClip = list.clip();
    // Copied by value so that the rectangle can be put back after this element has set a clip of
    // its own.
    SDL_Rect savedClip = oldClip ? *oldClip : SDL_Rect{};
    bool clipped = false;
    const engine::RectTransform* savedFade = fadeContent_;
    const SDL_FRect savedView = fadeView_;
    std::optional<SDL_FRect> checkMark;
    if (parts.rect) {
        SDL_FRect r = ToPixels(parts.rect->CanvasRect(), height_);
        // The element's own turn about its pivot (a spinning wheel), on top of its parents'.
        engine::Vec3 x = g->transform()->localRotation() * engine::Vec3(1, 0, 0);
        // Reads the angle from where the rotation sends the x axis. The sign flips because
        // reference y points up and window y down, and 1 - pv.y below makes the same change for
        // the pivot.
        float own = -std::atan2(x.y, x.x);
        // Ignores rounding noise in the rotation, so a still element keeps the turn it was given.
        if (std::fabs(own) > 1e-5f) {
            engine::Vec2 pv = parts.rect->pivot;
            turn = turn.Then(own, r.x + r.w * pv.x, r.y + r.h * (1 - pv.y));
        }
        if (Animated(parts.animator)) {
            // Stepped at 20 Hz: smooth enough for a breathing button, and a menu that only breathes
            // is rasterised a third as often.
            double t = std::floor(engine::Time::unscaledTime * 20) / 20;
            // Swings by 4% either way and multiplies the parent's pulse, so breathing elements
            // inside one another add up.
            pulse *= 1 + 0.04f * std::sin(static_cast<float>(t) * 5);
        }
        if (pulse != 1) {
            float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
            // Scales about the element's own centre. Children receive the factor but not a moved
            // position, so they swell in place.
            r = SDL_FRect{cx - r.w * pulse / 2, cy - r.h * pulse / 2, r.w * pulse, r.h * pulse};
        }
        if (turn.turned()) {
            SDL_FPoint c = turn.Apply(r.x + r.w / 2, r.y + r.h / 2);
            // Only the centre is moved; r stays an upright box of the same size, and the drawing
            // calls below receive the angle separately.
            r = SDL_FRect{c.x - r.w / 2, c.y - r.h / 2, r.w, r.h};
        }
        // Elements outside the window or their scroll view are not drawn (a long map has most of its
        // buttons there); their children still are, as they may lie elsewhere.
        SDL_Rect visible = oldClip ? *oldClip : SDL_Rect{0, 0, width_, height_};
        SDL_Rect box = ToInt(r);
        SDL_Rect reach = box;
        if (turn.turned()) {
            // Widens the box to hold the element at any angle, by half the diagonal less half the
            // shorter side. For 300 by 100 that is 158.1 - 50, cut to 108, plus 1 = 109, giving a
            // height of 318 against a diagonal of 316.2.
            int grow = static_cast<int>(std::hypot(r.w, r.h) / 2 - std::min(r.w, r.h) / 2) + 1;
            reach = SDL_Rect{box.x - grow, box.y - grow, box.w + 2 * grow, box.h + 2 * grow};
        }
        bool shown = SDL_HasIntersection(&reach, &visible);
        // Leaving here needs no clean-up, because neither the clip nor the fade members have been
        // changed yet.
        if (!shown && parts.scroll && parts.scroll->enabled()) return;  // its content is clipped to it
        auto* button = parts.button;
        if (button && button->enabled() && !button->interactable) disabled = true;
        if (Collected(parts.animator)) {
            disabled = true;
            // Held back until the children are drawn, since they would otherwise cover the mark.
            checkMark = r;
        }
        // Painted before the image, so only a rim of 8 units shows around it. The corner radius
        // grows by the same amount to keep the rim even.
        if (shown && Offered(parts.animator)) {
            float edge = 8 * unit_;
            list.TurnedRoundedRect(r.x + r.w / 2, r.y + r.h / 2, r.w + 2 * edge, r.h + 2 * edge,
                                   std::min(30 * unit_, std::min(r.w, r.h) / 3) + edge, turn.angle,
                                   WithAlpha(SDL_Color{255, 200, 40, 255}, alpha));
        }
        bool pressed = button && button == pressed_ && !disabled;
        auto* img = parts.image;
        // An overlay is an upright fill of the window, so a turned element takes the sprite path
        // instead.
        bool overlay = shown && img && img->enabled() && !turn.turned() && DrawOverlay(list, g, *img);
        if (shown && img && img->enabled() && !overlay) {
            auto look = disabled  ? SpriteAtlas::Look::Disabled
                        : pressed ? SpriteAtlas::Look::Pressed
                                  : SpriteAtlas::Look::Normal;
            int method = static_cast<int>(img->fillMethod);
            atlas_.DrawSprite(list, img->sprite, r, WithAlpha(ToSdl(img->color), alpha), unit_,
                              img->fillAmount, method, look, turn.angle);
        }
        if (auto* text = parts.text; shown && text && text->enabled() && !text->text.empty())
            DrawText(list, *text, r, disabled, turn.angle, alpha);
        // Not tied to shown, because particles may fly across the canvas even when their element
        // is out of view.
        if (auto* fx = parts.effect; fx && fx->enabled()) {
            // UI effects spread over the whole canvas (confetti) or burst at the element.
            engine::Rect canvas{0, 0, engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight};
            SDL_FRect area = ToPixels(canvas, height_);
            ParticleDrawer::Draw(list, *fx, r.x + r.w / 2, r.y + r.h / 2, 100 * unit_, area);
        }
        if (auto* scroll = parts.scroll; scroll && scroll->enabled()) {
            SDL_Rect c = box;
            // Intersecting with the outer clip keeps a nested scroll view from drawing outside the
            // one that holds it.
            if (oldClip) SDL_IntersectRect(&c, oldClip, &c);
            list.SetClip(&c);
            clipped = true;
            // Recognised further down the walk: when the element with this rectangle is reached,
            // its direct children are faded against fadeView_.
            fadeContent_ = scroll->content.get();
            fadeView_ = r;
        }
    }
    // Elements of a scroll view fade out at its edges instead of being cut off hard.
    const bool fades = parts.rect && parts.rect == fadeContent_;
    for (engine::Transform* child : g->transform()->children()) {
        float a = alpha;
        // Just the content's direct children are measured; deeper elements inherit the faded
        // alpha, so a whole row fades as one.
        if (auto* crt = fades ? DrawnComponents::Of(child->gameObject()).rect : nullptr)
            a *= EdgeFade(ToPixels(crt->CanvasRect(), height_), fadeView_);
        DrawObject(list, child->gameObject(), pulse, disabled, turn, a);
    }
    if (checkMark) {
        // Over the element's top right corner, above its children.
        float side = std::min(checkMark->w, checkMark->h) * 0.34f;
        // The mark overhangs the corner by 0.4 of its side both ways: on a 200 by 200 tile the
        // side is 68 and the overhang 27.2.
        SDL_FRect at{checkMark->x + checkMark->w - side * 0.6f, checkMark->y - side * 0.4f, side, side};
        atlas_.DrawEmoji(list, "\u2705", at, WithAlpha(SDL_Color{255, 255, 255, 255}, alpha), turn.angle);
    }
    if (clipped) {
        // Siblings drawn next need the outer clip and fade data; without this they would be cut to
        // a scroll view they do not belong to.
        list.SetClip(oldClip ? &savedClip : nullptr);
        fadeContent_ = savedFade;
        fadeView_ = savedView;
    }
}

void UiRenderer::DrawText(DrawList& list, const engine::Text& text, const SDL_FRect& r, bool disabled,
                          float angle, float alpha) {
    int px = std::max(6, static_cast<int>(std::lround(text.fontSize * unit_)));
    // At least 1, because a wrap width of 0 would switch wrapping off in a box that has no width.
    int wrap = std::max(1, static_cast<int>(r.w));
    int a = static_cast<int>(text.alignment);
    // The alignment counts row by row through a grid of three: 5 gives column 2 and row 1, which
    // is right-aligned at middle height.
    int col = a % 3, row = a / 3;
    const SpriteAtlas::TextBlock& block = atlas_.Text(text.text, px, text.bold, wrap, col);
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - block.w) / 2 : r.x + r.w - block.w;
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - block.h) / 2 : r.y + r.h - block.h;
    // Whole pixels keep the glyph textures from being smeared across neighbouring pixels.
    x = std::round(x);
    y = std::round(y);
    SDL_Color c = ToSdl(text.color);
    if (disabled) c = WithAlpha(c, 0.6f);
    if (alpha < 1) c = WithAlpha(c, alpha);
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2, cs = std::cos(angle), sn = std::sin(angle);
    // Turns a point about the centre of the element's box rather than the text's, so text aligned
    // to a side keeps its place on a turned element.
    auto P = [&](float px, float py) {
        float dx = px - cx, dy = py - cy;
        return SDL_FPoint{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs};
    };
    for (const auto& piece : block.pieces) {
        // Emoji keep their own colours but take the text's final alpha, so they grey and fade
        // along with the words.
        SDL_Color tint = piece.tinted ? c : SDL_Color{255, 255, 255, c.a};
        float px = x + piece.x, py = y + piece.y;
        if (angle == 0) {
            list.Texture(piece.texture, px, py, piece.w, piece.h, tint);
        } else {
            // Corners run clockwise from the top left, and each is turned separately so the pieces
            // stay joined in one line.
            SDL_FPoint corners[4] = {P(px, py), P(px + piece.w, py), P(px + piece.w, py + piece.h),
                                     P(px, py + piece.h)};
            list.Texture(piece.texture, corners, tint);
        }
    }
}

}  // namespace lotbreak
