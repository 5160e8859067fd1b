#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "SoftwareSurfaceTest.h"

#include "apps/desktop/DrawList.h"
#include "apps/desktop/SpriteAtlas.h"
#include "apps/desktop/UiRenderer.h"
#include "engine/Animator.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ProcessState.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace {

// UI trees drawn by the window into a 540 x 960 software surface (half the reference size).
class UiDrawingTest : public SoftwareSurfaceTest {
  protected:
    void SetUp() override {
        SoftwareSurfaceTest::SetUp();
        canvas = engine::World::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* rt = canvas->AddComponent<engine::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
    }
    // A centred element (reference units) with a plain picture of one colour.
    engine::GameObject* Box(const char* name, engine::GameObject* parent, engine::Vec2 at, engine::Vec2 size,
                            engine::Color color) {
        auto* g = engine::World::Create(name, parent->transform());
        auto* rt = g->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        auto* img = g->AddComponent<engine::Image>();
        img->sprite = "solid";
        img->color = color;
        return g;
    }
    void Frame() {
        lotbreak::SpriteAtlas atlas;
        lotbreak::UiRenderer ui(atlas);
        lotbreak::DrawList list;
        ui.Draw(list, kWidth, kHeight);
        Present(list);
    }
    Uint32 At(int x, int y) const { return Pixel(x, y) | 0xff000000u; }

    engine::GameObject* canvas = nullptr;
};

TEST_F(UiDrawingTest, ATurnedWheelCarriesItsMarkersRoundItsCentre) {
    // A wheel in the middle of the screen with a green marker 300 units to the right of its centre.
    auto* wheel = Box("wheel", canvas, {0, 0}, {800, 800}, {1, 0, 0, 1});
    Box("marker", wheel, {300, 0}, {80, 80}, {0, 1, 0, 1});
    const Uint32 green = 0xff00ff00u;
    Frame();
    EXPECT_EQ(At(270 + 150, 480), green) << "unturned: right of the centre";

    // A quarter turn about the axis out of the screen takes the wheel's x axis to the canvas's up.
    wheel->transform()->SetLocalEulerAngles({0, 0, 90});
    Frame();
    EXPECT_EQ(At(270, 480 - 150), green) << "a quarter turn: above the centre";
    EXPECT_NE(At(270 + 150, 480), green);
    EXPECT_NE(At(270, 480 + 150), green);
}

TEST_F(UiDrawingTest, DayTilesShowCollectedGreyAndTodaysWithAGoldEdge) {
    // Three red tiles 200 units wide (100 pixels) in a row: one to come, today's, one collected.
    struct Tile {
        const char* parameter;
        float x;
    };
    const Tile tiles[] = {{nullptr, -300}, {"available", 0}, {"rewarded", 300}};
    for (const Tile& t : tiles) {
        auto* g = Box("tile", canvas, {t.x, 0}, {200, 200}, {1, 0, 0, 1});
        auto* animator = g->AddComponent<engine::Animator>();
        if (t.parameter) animator->SetBool(t.parameter, true);
    }
    Frame();
    auto channel = [](Uint32 p, int shift) { return static_cast<int>((p >> shift) & 0xff); };
    auto red = [&](Uint32 p) { return channel(p, 16) > 200 && channel(p, 8) < 60; };
    auto gold = [&](Uint32 p) { return channel(p, 16) > 200 && channel(p, 8) > 150 && channel(p, 0) < 100; };
    auto grey = [&](Uint32 p) {
        return std::abs(channel(p, 16) - channel(p, 8)) < 12 && std::abs(channel(p, 8) - channel(p, 0)) < 12;
    };
    // Centres at x = 120, 270, 420; each tile spans 50 pixels either side.
    EXPECT_TRUE(red(At(120, 480)));
    EXPECT_FALSE(gold(At(120 + 52, 480))) << "no edge on a tile to come";
    EXPECT_TRUE(red(At(270, 480)));
    EXPECT_TRUE(gold(At(270 + 52, 480))) << "today's tile has a gold edge";
    EXPECT_TRUE(grey(At(420 - 20, 480 + 20))) << "a collected tile is greyed";
    EXPECT_FALSE(grey(At(420 + 45, 480 - 45))) << "and carries a check mark at its top right corner";
}

// A full-screen overlay in the shared look: behind a card it dims what lies below so far that a
// bright button there no longer reads, whatever alpha content gave it; without a card it is a screen
// of its own and nothing below shows.
TEST_F(UiDrawingTest, FullScreenOverlaysHideWhatLiesBelow) {
    struct Case {
        const char* name;
        bool card;
        int maxRed;
    };
    for (Case c : {Case{"dim behind a card", true, 40}, Case{"a screen of its own", false, 0}}) {
        SCOPED_TRACE(c.name);
        auto* screen = engine::World::Create("screen", canvas->transform());
        auto* srt = screen->AddComponent<engine::RectTransform>();
        srt->anchorMin = {0, 0};
        srt->anchorMax = {1, 1};
        Box("button", screen, {-400, -800}, {200, 120}, {1, 0, 0, 1});
        auto* overlay = Box("overlay", screen, {0, 0}, {0, 0}, {0, 0, 0, 0.3f});
        auto* rt = overlay->GetComponent<engine::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        overlay->GetComponent<engine::Image>()->sprite = "overlayDim";
        if (c.card)
            Box("card", overlay, {0, 0}, {600, 600}, {1, 1, 1, 1})->GetComponent<engine::Image>()->sprite =
                "panel";
        Frame();
        int red = static_cast<int>((At(70, 880) >> 16) & 0xff);
        EXPECT_LE(red, c.maxRed) << "the button below shows through";
        screen->SetActive(false);
    }
}

// A sound switch reads its state: on, a green track with the knob on the right; off, a grey one with
// the knob on the left.
TEST_F(UiDrawingTest, ASoundToggleInAWideBoxIsASwitch) {
    auto* toggle = Box("soundButtonImage", canvas, {0, 0}, {440, 220}, {1, 1, 1, 1});
    auto channel = [](Uint32 p, int shift) { return static_cast<int>((p >> shift) & 0xff); };
    auto greenish = [&](Uint32 p) {
        return channel(p, 8) > channel(p, 16) + 60 && channel(p, 8) > channel(p, 0) + 60;
    };
    auto white = [&](Uint32 p) { return channel(p, 16) > 240 && channel(p, 8) > 240 && channel(p, 0) > 240; };
    // The box spans x 160..380 and y 425..535; the knob fills one end.
    toggle->GetComponent<engine::Image>()->sprite = "soundOn";
    Frame();
    EXPECT_TRUE(greenish(At(200, 480))) << "on: green track on the left";
    EXPECT_TRUE(white(At(290, 480))) << "on: knob on the right";
    toggle->GetComponent<engine::Image>()->sprite = "soundOff";
    Frame();
    EXPECT_FALSE(greenish(At(340, 480))) << "off: no green";
    EXPECT_TRUE(white(At(180, 480))) << "off: knob on the left";
}

}  // namespace

namespace {
// Shapes far off the window once made row loops whose float step no longer advanced (16.8 GB of rows
// in 31 s). They draw nothing and return at once; a shape reaching into the window keeps its part.
TEST(DrawListTest, ShapesFarOffTheWindowAreCutNotLooped) {
    struct Case {
        const char* name;
        std::function<void(lotbreak::DrawList&)> draw;
        size_t maxCommands;
    };
    const SDL_Color red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const Case cases[] = {
        {"ellipse", [&](lotbreak::DrawList& l) { l.Ellipse(4e8f, 4e8f, 30, 50, 0, red); }, 0},
        {"rounded rect", [&](lotbreak::DrawList& l) { l.RoundedRect(4e8f, -4e8f, 60, 120, 12, red, blue); },
         0},
        {"gradient", [&](lotbreak::DrawList& l) { l.Gradient(-4e8f, 4e8f, 60, 120, red, blue); }, 0},
        {"tall gradient", [&](lotbreak::DrawList& l) { l.Gradient(0, -1e9f, 60, 2e9f, red, blue); }, 16},
        {"not a number", [&](lotbreak::DrawList& l) { l.Ellipse(NAN, 10, 30, 50, 0, red); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lotbreak::DrawList list;
        c.draw(list);
        EXPECT_LE(list.commandCount(), c.maxCommands);
    }
}
}  // namespace

namespace {
// Redrawing only the boxes where two frames' lists differ, over the first frame, gives the very
// pixels of drawing the second frame whole: shapes moved, recoloured, under and over others, clipped.
class PartialRedrawTest : public SoftwareSurfaceTest {
  protected:
    static void Frame(lotbreak::DrawList& l, float x, SDL_Color badge) {
        const SDL_Color back{22, 26, 36, 255}, car{200, 60, 60, 255}, glass{90, 160, 220, 160};
        l.Rect(0, 0, kWidth, kHeight, back);
        l.RoundedRect(40, 100, 120, 200, 14, car, lotbreak::Shade(car, 0.7f));
        l.Circle(x, 400, 36, lotbreak::Rgba(240, 200, 40));  // moves
        l.Ellipse(x + 20, 410, 50, 20, 0.3f, glass);         // over the mover, half see-through
        const SDL_Rect clip{300, 600, 120, 80};
        l.SetClip(&clip);
        l.Rect(280, 580, 200, 200, badge);  // recoloured, inside a clip
        l.SetClip(nullptr);
        l.Ring(360, 640, 50, 6, lotbreak::Rgba(255, 255, 255));  // over the clipped one, unchanged
    }
    std::vector<Uint32> Pixels() const {
        const auto* p = static_cast<const Uint32*>(surface->pixels);
        return std::vector<Uint32>(p, p + kWidth * kHeight);
    }
};

TEST_F(PartialRedrawTest, ChangedBoxesOverTheLastFrameMatchAWholeRedraw) {
    lotbreak::DrawList before, after;
    Frame(before, 200, lotbreak::Rgba(40, 200, 90));
    Frame(after, 236, lotbreak::Rgba(200, 40, 160));
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    Present(after);
    const std::vector<Uint32> whole = Pixels();

    Present(before);
    std::vector<lotbreak::DrawList::Extent> was, now;
    before.Extents(was);
    after.Extents(now);
    std::vector<SDL_Rect> boxes;
    ASSERT_TRUE(lotbreak::DrawList::ChangedBoxes(now, was, kWidth, kHeight, boxes));
    long area = 0;
    for (const SDL_Rect& box : boxes) {
        area += static_cast<long>(box.w) * box.h;
        SDL_RenderSetClipRect(renderer, &box);
        SDL_RenderFillRect(renderer, &box);
        after.Flush(renderer, box);
    }
    SDL_RenderFlush(renderer);
    EXPECT_LT(area, kWidth * kHeight / 10) << "only the changed parts are drawn";
    EXPECT_EQ(Pixels(), whole);

    lotbreak::DrawList longer;
    Frame(longer, 236, lotbreak::Rgba(200, 40, 160));
    longer.Rect(0, 0, 10, 10, lotbreak::Rgba(1, 2, 3));
    std::vector<lotbreak::DrawList::Extent> more;
    longer.Extents(more);
    EXPECT_FALSE(lotbreak::DrawList::ChangedBoxes(more, now, kWidth, kHeight, boxes))
        << "lists of another length are drawn whole";
    EXPECT_TRUE(lotbreak::DrawList::ChangedBoxes(now, now, kWidth, kHeight, boxes));
    EXPECT_TRUE(boxes.empty()) << "nothing changed, nothing to draw";
}
}  // namespace
