#include "BoardFixture.h"

#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "game/board/Pedestrian.h"

namespace {

using engine::Vec2;
using engine::Vec3;

struct ScreenBox {
    Vec2 min, max;
    bool Overlaps(const ScreenBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// Where the player sees the controls, from the layout: every control's rectangle, and the banner's
// strip under the canvas top (50 dp of a 360 dp wide phone).
std::vector<std::pair<std::string, ScreenBox>> Controls() {
    std::vector<std::pair<std::string, ScreenBox>> out;
    auto add = [&](const std::string& name, const engine::Rect& r) {
        out.push_back({name,
                       {engine::Canvas::ReferenceToScreen({r.x, r.y}),
                        engine::Canvas::ReferenceToScreen({r.x + r.width, r.y + r.height})}});
    };
    for (const char* name : {"levelNumberImage", "settingsButton", "OnClickHomeButton", "dailyQuestButton",
                             "skipLevelButton", "hintButton", "helicopterButton"}) {
        engine::GameObject* canvas = engine::World::FindByName("Canvas");
        if (!canvas) continue;
        for (engine::Transform* child : canvas->transform()->children())
            if (child->gameObject()->name == name)
                if (auto* rect = child->gameObject()->GetComponent<engine::RectTransform>())
                    add(name, rect->CanvasRect());
    }
    const float top = engine::Canvas::kReferenceHeight;
    add("banner", {0, top - 150, engine::Canvas::kReferenceWidth, 150});
    return out;
}

ScreenBox OnScreen(const engine::Camera& camera, const Vec3& min, const Vec3& max) {
    Vec3 a = camera.WorldToScreenPoint(min), b = camera.WorldToScreenPoint(max);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// What the player must see and may tap: every car, signal and walker's whole walk.
std::vector<std::pair<std::string, ScreenBox>> BoardThings(const engine::Camera& camera) {
    std::vector<std::pair<std::string, ScreenBox>> out;
    for (engine::GameObject* g : engine::World::Objects()) {
        if (g->isDestroyed() || !g->activeInHierarchy()) continue;
        if (!g->CompareTag("Vehicle") && !g->CompareTag("Traffic Signal") && !g->CompareTag("Pedestrian"))
            continue;
        auto* box = g->GetComponent<engine::BoxCollider>();
        if (!box) continue;
        Vec3 min, max;
        box->WorldBounds(min, max);
        if (auto* walker = g->GetComponent<lotbreak::Pedestrian>()) {
            const Vec3 half = (max - min) * 0.5f;
            for (const Vec3& end : {walker->waypoint1, walker->waypoint2})
                out.push_back({g->name + " walking to its end", OnScreen(camera, end - half, end + half)});
        }
        out.push_back({g->name, OnScreen(camera, min, max)});
    }
    return out;
}

struct WindowSize {
    int width, height;
};

class LotFramingTest : public BoardTest, public ::testing::WithParamInterface<WindowSize> {};

// Levels with signals on both roads, walkers on the top and bottom walkways, and the widest boards.
TEST_P(LotFramingTest, NothingOfTheBoardUnderAControlOrOffTheScreen) {
    engine::Screen::width = GetParam().width;
    engine::Screen::height = GetParam().height;
    for (int level : {28, 40, 92, 100}) {
        StartLevel(level);
        auto* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const auto controls = Controls();
        ASSERT_EQ(controls.size(), 8u);
        const auto things = BoardThings(*camera);
        ASSERT_GT(things.size(), 10u) << "level " << level;
        const ScreenBox screen{
            {0, 0}, {static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)}};
        for (const auto& [name, box] : things) {
            EXPECT_TRUE(box.min.x >= 0 && box.min.y >= 0 && box.max.x <= screen.max.x &&
                        box.max.y <= screen.max.y)
                << "level " << level << ": " << name << " is cut by the screen edge";
            for (const auto& [control, area] : controls)
                EXPECT_FALSE(box.Overlaps(area)) << "level " << level << ": " << name << " under " << control;
        }
    }
}

// The lot's width always fills most of the screen: the view is not framed by height alone.
TEST_P(LotFramingTest, TheLotsWidthFitsTheScreen) {
    engine::Screen::width = GetParam().width;
    engine::Screen::height = GetParam().height;
    StartLevel(92);
    auto* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const float left = camera->WorldToScreenPoint({-5, 0, 0}).x,
                right = camera->WorldToScreenPoint({5, 0, 0}).x;
    EXPECT_GT(left, 0);
    EXPECT_LT(right, static_cast<float>(engine::Screen::width));
    // Portrait windows give the cells about two thirds of the width; a landscape one is framed by height.
    if (GetParam().height > GetParam().width) {
        EXPECT_GT((right - left) / static_cast<float>(engine::Screen::width), 0.65f);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, LotFramingTest,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{540, 1170}, WindowSize{540, 1200},
                                           WindowSize{960, 540}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// The coin sound of a leaving car marks the moment it leaves the view the player has: on a tall
// window no car counts as gone at the start, and a leaving car's sound comes once it is off the screen.
TEST_F(BoardTest, ALeavingCarIsOffTheRealViewWhenItsCoinSoundPlays) {
    engine::Screen::width = 540;
    engine::Screen::height = 1200;
    StartLevel(100);
    Frames(5);
    EXPECT_EQ(SoundsPlayed("coin"), 0);
    auto* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    lotbreak::Vehicle* leaving = nullptr;
    for (engine::GameObject* g : engine::World::Objects())
        if (auto* car = g->activeInHierarchy() ? g->GetComponent<lotbreak::Vehicle>() : nullptr)
            if (!leaving && car->CheckAvailablityForMovement()) leaving = car;
    ASSERT_NE(leaving, nullptr);
    engine::Input::QueueObjectTap(leaving->gameObject());
    bool wasOnScreen = true;
    for (int frame = 0; frame < 120 && !leaving->coinSoundPlayed; ++frame) {
        const Vec3 p = camera->WorldToScreenPoint(leaving->transform()->position());
        wasOnScreen = p.x > 0 && p.y > 0 && p.x < 540 && p.y < 1200;
        Frames(1);
    }
    ASSERT_TRUE(leaving->coinSoundPlayed);
    const Vec3 p = camera->WorldToScreenPoint(leaving->transform()->position());
    EXPECT_TRUE(p.x <= 10 || p.y < 10 || p.x >= 540 || p.y >= 1200) << p.x << ", " << p.y;
    EXPECT_TRUE(wasOnScreen);
}

}  // namespace
