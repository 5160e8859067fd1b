/*
 * Walks the live UI tree and reports layout faults as readable strings. Text is measured by the
 * sprite atlas on a software renderer, so that check needs SDL_ttf and a renderer, while the other
 * two compare canvas rectangles and draw order. The finders return lists, which CheckAll turns
 * into test failures labelled with the scene. One test applies them to the game's scenes in turn,
 * and the other to a hand-built panel, which shows that an empty list means no fault and not a
 * blind check.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameTestWorld.h"
#include "apps/desktop/SpriteAtlas.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Text.h"

namespace {

// The layout of every screen as the scenes build it, shown or not: texts fit their boxes as the
// window draws them at 540 x 960, no picture lies over a button of its own panel, and every
// full-screen overlay takes the taps meant for what it covers.
class LayoutCheckTest : public GameTestWorld {
  protected:
    static constexpr int kWidth = 540, kHeight = 960;

    void SetUp() override {
        GameTestWorld::SetUp();
        engine::Screen::width = kWidth;
        engine::Screen::height = kHeight;
        ASSERT_EQ(TTF_Init(), 0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        atlas.SetRenderer(renderer);
    }
    // Goes in reverse of SetUp: the atlas lets go while its renderer still exists, and the
    // renderer goes before the surface it draws into, which SDL leaves to the caller to free.
    void TearDown() override {
        atlas.Release();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        TTF_Quit();
        GameTestWorld::TearDown();
    }

    // Every UI element of the live scenes, shown or hidden.
    static std::vector<engine::GameObject*> Elements() {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* g : engine::World::Objects())
            if (!g->isDestroyed() && g->GetComponent<engine::RectTransform>()) out.push_back(g);
        return out;
    }
    // Climbs from the element to its root and puts each name in front, giving for example
    // "Canvas/panel/note".
    static std::string PathOf(engine::GameObject* g) {
        std::string path = g->name;
        for (engine::Transform* t = g->transform()->parent(); t; t = t->parent())
            path = t->gameObject()->name + "/" + path;
        return path;
    }
    // Looks at the active flags from g up to, but not including, the panel. A panel that is itself
    // hidden is therefore still checked as if it were open.
    static bool ShownWithin(engine::GameObject* g, engine::GameObject* panel) {
        for (engine::Transform* t = g->transform(); t && t->gameObject() != panel; t = t->parent())
            if (!t->gameObject()->activeSelf()) return false;
        return true;
    }
    // One unit of slack on each side keeps float rounding from turning a full-screen picture into
    // a partial one.
    static bool Covers(const engine::Rect& r, const engine::Rect& canvas) {
        return r.x <= canvas.x + 1 && r.y <= canvas.y + 1 && r.x + r.width >= canvas.x + canvas.width - 1 &&
               r.y + r.height >= canvas.y + canvas.height - 1;
    }
    // The topmost ancestor stands for the canvas. Callers use its RectTransform without a null
    // check, so the root of a UI tree must have one.
    static engine::GameObject* CanvasOf(engine::GameObject* g) {
        engine::Transform* t = g->transform();
        while (t->parent()) t = t->parent();
        return t->gameObject();
    }
    // Starts at g itself, so a button's own picture counts as part of it, just as an icon further
    // down does.
    static bool InButton(engine::GameObject* g, engine::GameObject* panel) {
        for (engine::Transform* t = g->transform(); t && t->gameObject() != panel; t = t->parent())
            if (t->gameObject()->GetComponent<engine::Button>()) return true;
        return false;
    }

    // Texts whose drawn lines are wider or taller than their box.
    std::vector<std::string> OverflowingTexts() {
        std::vector<std::string> faults;
        const float unit = engine::Canvas::ScaleFactor();
        for (engine::GameObject* g : Elements()) {
            auto* text = g->GetComponent<engine::Text>();
            if (!text || text->text.empty()) continue;
            engine::Rect r = g->GetComponent<engine::RectTransform>()->CanvasRect();
            // Rounds the font size to window pixels with a floor of 6. At half scale a size of 41
            // gives 20.5 and is measured at 21.
            int px = std::max(6, static_cast<int>(std::lround(text->fontSize * unit)));
            // At least 1, so a box without width still yields a positive wrap width.
            int wrap = std::max(1, static_cast<int>(r.width * unit));
            const auto& block =
                atlas.Text(text->text, px, text->bold, wrap, static_cast<int>(text->alignment) % 3);
            // Allows one pixel in width and two in height for rounding. A box of 200 x 60 units at
            // half scale is 100 x 30 px, so a block of 101 x 32 still passes.
            if (block.w > r.width * unit + 1 || block.h > r.height * unit + 2)
                faults.push_back(PathOf(g) + " \"" + text->text + "\": " + std::to_string(block.w) + "x" +
                                 std::to_string(block.h) + " px in a box of " +
                                 std::to_string(static_cast<int>(r.width * unit)) + "x" +
                                 std::to_string(static_cast<int>(r.height * unit)));
        }
        return faults;
    }

    // Pictures that are no part of a button yet lie over most of a button beside them on one panel.
    static std::vector<std::string> CoveredButtons() {
        std::vector<std::string> faults;
        const std::vector<engine::GameObject*> all = Elements();
        for (engine::GameObject* b : all) {
            if (!b->GetComponent<engine::Button>() || !b->transform()->parent()) continue;
            engine::GameObject* panel = b->transform()->parent()->gameObject();
            engine::Rect br = b->GetComponent<engine::RectTransform>()->CanvasRect();
            engine::Rect canvas = CanvasOf(b)->GetComponent<engine::RectTransform>()->CanvasRect();
            const auto& siblings = panel->transform()->children();
            // The position among the siblings is the draw order: a higher index is drawn later and
            // so lies on top.
            size_t at = std::find(siblings.begin(), siblings.end(), b->transform()) - siblings.begin();
            for (engine::GameObject* n : all) {
                // Drawn later on the same panel: a later sibling or inside one.
                engine::Transform* top = n->transform();
                while (top->parent() && top->parent()->gameObject() != panel) top = top->parent();
                // Reaching a root means n is not below this panel. Ending at the button's own
                // transform means n is the button or one of its parts, such as its label.
                if (top->parent() == nullptr || top == b->transform()) continue;
                size_t index = std::find(siblings.begin(), siblings.end(), top) - siblings.begin();
                // Skips what is drawn beneath the button, parts of other buttons, and pairs in
                // which either one is switched off below the panel.
                if (index <= at || InButton(n, panel) || !ShownWithin(n, panel) || !ShownWithin(b, panel))
                    continue;
                auto* img = n->GetComponent<engine::Image>();
                if (!img || img->color.a <= 0) continue;
                engine::Rect nr = n->GetComponent<engine::RectTransform>()->CanvasRect();
                if (Covers(nr, canvas)) continue;  // a screen of its own over the panel
                float w = std::min(br.x + br.width, nr.x + nr.width) - std::max(br.x, nr.x);
                float h = std::min(br.y + br.height, nr.y + nr.height) - std::max(br.y, nr.y);
                // Width and height are tested separately, because two negative values, from
                // rectangles apart on both axes, would multiply to a positive area. The limit is a
                // quarter of the button: a 600 x 100 picture centred on a 400 x 120 button
                // overlaps 40000 units, well over the limit of 12000.
                if (w > 0 && h > 0 && w * h > 0.25f * br.width * br.height)
                    faults.push_back(PathOf(n) + " covers " + PathOf(b));
            }
        }
        return faults;
    }

    // Full-screen pictures over other elements that would let a tap through to what they cover.
    static std::vector<std::string> OverlaysLettingTapsThrough() {
        std::vector<std::string> faults;
        for (engine::GameObject* g : Elements()) {
            auto* img = g->GetComponent<engine::Image>();
            engine::Transform* parent = g->transform()->parent();
            if (!img || img->color.a <= 0 || !parent) continue;
            engine::Rect canvas = CanvasOf(g)->GetComponent<engine::RectTransform>()->CanvasRect();
            if (!Covers(g->GetComponent<engine::RectTransform>()->CanvasRect(), canvas)) continue;
            // The first child of the root has nothing of its canvas beneath it, so it may ignore
            // taps. Active flags are not consulted, so hidden overlays are held to the same rule.
            bool backmost = parent->parent() == nullptr && parent->children().front() == g->transform();
            if (!backmost && !img->raycastTarget) faults.push_back(PathOf(g));
        }
        return faults;
    }

    // The failures are non-fatal, so one run lists all the faults of a scene, and the trace adds
    // the scene's name to each.
    void CheckAll(const char* where) {
        SCOPED_TRACE(where);
        for (const auto& f : OverflowingTexts()) ADD_FAILURE() << "text overflows: " << f;
        for (const auto& f : CoveredButtons()) ADD_FAILURE() << "button covered: " << f;
        for (const auto& f : OverlaysLettingTapsThrough())
            ADD_FAILURE() << "overlay lets taps through: " << f;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    lotbreak::SpriteAtlas atlas;
};

TEST_F(LayoutCheckTest, EveryScreenOfTheGameIsLaidOutCleanly) {
    engine::SettingsStore::Current().SetInt("currentLevelIndex", 13);
    Boot();
    CheckAll("Loading");
    // Stops as soon as the scene changes, or after 1200 frames; the assertion below then tells a
    // stuck load from a finished one.
    for (int frame = 0; frame < 1200 && engine::SceneManager::activeSceneName() == "Loading"; ++frame)
        Frames(1);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    Run(2);
    CheckAll("MainMenu");
    engine::SceneManager::LoadScene("Game");
    Run(2);
    CheckAll("Game");
}

// The checks find what they look for: a fixture of one panel with each fault.
TEST_F(LayoutCheckTest, TheChecksFindAnOverflowACoveredButtonAndAnOverlayWithoutInput) {
    auto* canvas = engine::World::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* crt = canvas->AddComponent<engine::RectTransform>();
    crt->anchorMin = {0, 0};
    crt->anchorMax = {1, 1};
    // Siblings are drawn in the order they are created, so the order of the calls to this helper
    // is part of the fixture.
    auto add = [](const char* name, engine::GameObject* parent, engine::Vec2 size, engine::Vec2 at = {0, 0}) {
        auto* g = engine::World::Create(name, parent->transform());
        auto* rt = g->AddComponent<engine::RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = at;
        return g;
    };
    auto* panel = add("panel", canvas, {900, 900});
    // At 120 units tall it ends well short of the label placed 300 units away, so the label takes
    // no part in the covering fault.
    add("button", panel, {400, 120})->AddComponent<engine::Button>();
    add("buttonLabel", panel, {200, 60}, {0, 300})->AddComponent<engine::Text>()->text =
        "A label far too long";
    // Created after the button, so it lies on top. It also ignores taps, but at 600 x 100 it is
    // not full-screen and must stay out of the overlay list.
    add("note", panel, {600, 100})->AddComponent<engine::Image>()->raycastTarget = false;
    // Becomes full-screen through its anchors, with no size of its own. It sits beside the panel
    // and not inside it, so it is not reported as covering the button.
    auto* overlay = add("overlay", canvas, {0, 0});
    overlay->GetComponent<engine::RectTransform>()->anchorMin = {0, 0};
    overlay->GetComponent<engine::RectTransform>()->anchorMax = {1, 1};
    overlay->AddComponent<engine::Image>()->raycastTarget = false;

    // The expected results are exact, so a finder fails here both when it misses its own fault and
    // when it picks up one meant for another.
    EXPECT_EQ(OverflowingTexts().size(), 1u);
    EXPECT_EQ(CoveredButtons(), (std::vector<std::string>{"Canvas/panel/note covers Canvas/panel/button"}));
    EXPECT_EQ(OverlaysLettingTapsThrough(), (std::vector<std::string>{"Canvas/overlay"}));
}

}  // namespace
