/*
 * Feeds synthetic SDL mouse and key events to InputMapper over a small canvas built in code, then
 * reads press counters, scroll positions and key states. Mouse events are passed to Handle with
 * the window height, because window and engine count y from opposite edges. The canvas and
 * counters belong to the fixture, while each mapper is local to a test, so no press or drag
 * carries over from one mapper to the next. Engine state is process-wide and is therefore reset
 * before and after a test.
 */
#include <gtest/gtest.h>

#include "SyntheticMouse.h"
#include "apps/desktop/InputMapper.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/ProcessState.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "engine/World.h"

namespace {
using engine::Vec2;
using lotbreak::InputMapper;

// A 540 x 960 window (half the reference size): a button across the top quarter of the canvas and,
// below it, a scroll view whose content is 2000 units tall.
class InputMapperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        auto* canvas = engine::World::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        Stretch(canvas->AddComponent<engine::RectTransform>(), {0, 0}, {1, 1});

        auto* background = engine::World::Create("background", canvas->transform());
        Stretch(background->AddComponent<engine::RectTransform>(), {0, 0}, {1, 1});
        background->AddComponent<engine::Image>();

        auto* top = engine::World::Create("TopButton", canvas->transform());
        Stretch(top->AddComponent<engine::RectTransform>(), {0, 0.75f}, {1, 1});
        top->AddComponent<engine::Image>();
        top->AddComponent<engine::Button>()->AddListener([this] { ++topPresses; });

        auto* view = engine::World::Create("Map", canvas->transform());
        Stretch(view->AddComponent<engine::RectTransform>(), {0, 0}, {1, 0.75f});
        view->AddComponent<engine::Image>();
        scroll = view->AddComponent<engine::ScrollRect>();
        auto* content = engine::World::Create("Content", view->transform());
        auto* crt = content->AddComponent<engine::RectTransform>();
        // Pinned to the view's top edge and as wide as the view. At 2000 units it is taller than
        // the view, which has three quarters of 1920, or 1440 units, so there is something to
        // scroll.
        crt->anchorMin = {0, 1};
        crt->anchorMax = {1, 1};
        crt->sizeDelta = {0, 2000};
        scroll->content = crt;
        scroll->verticalNormalizedPosition = 0;
        auto* item = engine::World::Create("Item", content->transform());
        Stretch(item->AddComponent<engine::RectTransform>(), {0, 0}, {1, 1});
        itemImage = item->AddComponent<engine::Image>();
        itemButton = item->AddComponent<engine::Button>();
        itemButton->AddListener([this] { ++itemPresses; });
        canvasObject = canvas;
        engine::Engine::Step();
    }
    void TearDown() override { engine::ResetProcessState(); }

    // With a zero sizeDelta the rectangle is exactly the span between its anchors, so min and max
    // read as fractions of the parent, with y counted from the bottom.
    static void Stretch(engine::RectTransform* rt, Vec2 min, Vec2 max) {
        rt->anchorMin = min;
        rt->anchorMax = max;
        rt->sizeDelta = {0, 0};
    }
    // Takes window pixels, so y1 below y0 in value is a drag up the window.
    void Drag(InputMapper& m, int x, int y0, int y1) {
        MouseDrag([&](const SDL_Event& e) { m.Handle(e, 960); }, x, y0, y1);
    }
    engine::ScrollRect* scroll = nullptr;
    engine::Image* itemImage = nullptr;
    engine::Button* itemButton = nullptr;
    engine::GameObject* canvasObject = nullptr;
    int topPresses = 0, itemPresses = 0;
};

TEST_F(InputMapperTest, AClickNearTheTopOfTheWindowPressesTheTopButton) {
    // Window y grows downwards, the engine's screen y upwards: y 40 of 960 is near the top.
    InputMapper m(false);
    // Height 40 from the top is about 920 from the bottom, inside the button, whose lower edge is
    // at 720.
    m.Handle(MouseEvent(SDL_MOUSEBUTTONDOWN, 270, 40), 960);
    EXPECT_EQ(m.pressedButton(), InputMapper::ButtonAt(InputMapper::ToScreen(270, 40, 960)));
    EXPECT_NE(m.pressedButton(), nullptr);
    // The release lies 2 and 3 pixels away from the press and must still count as a click, not as
    // a drag.
    m.Handle(MouseEvent(SDL_MOUSEBUTTONUP, 272, 43), 960);
    engine::Engine::Step();
    EXPECT_EQ(topPresses, 1);
    EXPECT_EQ(itemPresses, 0);
}

TEST_F(InputMapperTest, DraggingUpScrollsTheMapAndTapsNothing) {
    InputMapper m(false);
    scroll->verticalNormalizedPosition = 1;  // showing the top of the content
    scroll->Apply();
    // 150 window pixels are 300 reference units at half scale.
    Drag(m, 270, 800, 650);
    engine::Engine::Step();
    float scrollable = scroll->ScrollableHeight();
    ASSERT_GT(scrollable, 0);
    // Dragging up moves towards the bottom of the content, so the position falls from 1 by the
    // dragged distance divided by the scrollable height.
    EXPECT_NEAR(scroll->verticalNormalizedPosition, 1 - 300 / scrollable, 1e-4);
    EXPECT_EQ(itemPresses, 0);
    EXPECT_EQ(topPresses, 0);
}

TEST_F(InputMapperTest, TheMapScrollsOverItsBackgroundAndNotUnderAPopup) {
    // Map content that takes no pointer itself: the press lands on the background drawn under the map.
    itemImage->raycastTarget = false;
    itemButton->SetEnabled(false);
    struct Case {
        bool popup;
        bool scrolls;
    };
    // The order of the cases matters: the popup added in the second pass is never removed, so the
    // pass without it has to come first.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        if (c.popup) {
            auto* popup = engine::World::Create("popup", canvasObject->transform());
            Stretch(popup->AddComponent<engine::RectTransform>(), {0, 0}, {1, 1});
            popup->AddComponent<engine::Image>();
        }
        // Both passes start at the bottom, where pulling down can raise the position; one that
        // stays at 0 means the drag was not taken.
        scroll->verticalNormalizedPosition = 0;
        scroll->Apply();
        InputMapper m(false);
        Drag(m, 270, 600, 700);  // pulling down shows the levels above
        EXPECT_EQ(scroll->verticalNormalizedPosition > 0, c.scrolls) << "popup " << c.popup;
    }
}

TEST_F(InputMapperTest, APressThatStartsOutsideAScrollViewDragsNothing) {
    InputMapper m(false);
    scroll->verticalNormalizedPosition = 0.5f;
    // The press at y 40 is on the top button and the drag ends at 400, over the map, which begins
    // at 240. Neither the map nor the button may react.
    Drag(m, 270, 40, 400);
    engine::Engine::Step();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 0.5f);
    EXPECT_EQ(topPresses, 0);
}

TEST_F(InputMapperTest, KeysReachTheGameOnlyInDevelopmentMode) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_t;
    for (bool dev : {false, true}) {
        InputMapper m(dev);
        EXPECT_EQ(m.Handle(key, 960), dev);
        // Deliver and EndFrame bracket the read in place of a full engine step, so the key state
        // is looked at within the frame that received it.
        engine::Input::Deliver();
        EXPECT_EQ(engine::Input::GetKeyDown("T"), dev) << "dev " << dev;
        engine::Input::EndFrame();
    }
}

}  // namespace
