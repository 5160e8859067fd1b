// The menu's challenge list under the window's pointer: the wheel and a drag scroll it, and nothing
// scrolls it while the lock notice lies over it.
#include <gtest/gtest.h>

#include "GameTestWorld.h"
#include "SyntheticMouse.h"
#include "apps/desktop/InputMapper.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "game/menu/MainMenu.h"

namespace {
using lotbreak::InputMapper;

class ChallengeListInputTest : public GameTestWorld {
  protected:
    static constexpr int kHeight = 960;  // a 540 x 960 window: half the reference size

    void OpenChallenges(int levelIndex) {
        engine::SettingsStore::Current().SetInt("currentLevelIndex", levelIndex);
        engine::SettingsStore::Current().SetString("LastLoginDate", "2026-01-01");
        engine::SettingsStore::Current().SetInt("coins", 1000);  // a press on Unlock would buy
        BootToFirstScene();
        engine::Screen::width = 540;
        engine::Screen::height = kHeight;
        ASSERT_NE(lotbreak::MainMenu::Instance.get(), nullptr);
        lotbreak::MainMenu::Instance->OnClickChallengeModeButton();
        Frames(2);
        auto* content = Find("buttonsParent");
        ASSERT_NE(content, nullptr);
        list = content->transform()->parent()->gameObject()->GetComponent<engine::ScrollRect>();
        ASSERT_NE(list, nullptr);
    }
    static SDL_Event Wheel(int x, int y, float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        e.wheel.preciseY = notches;
        return e;
    }

    static void Drag(InputMapper& m, int x, int y0, int y1) {
        MouseDrag([&](const SDL_Event& e) { m.Handle(e, kHeight); }, x, y0, y1);
    }

    engine::ScrollRect* list = nullptr;
};

TEST_F(ChallengeListInputTest, TheWheelAndADragScrollTheList) {
    OpenChallenges(20);
    ASSERT_FLOAT_EQ(list->verticalNormalizedPosition, 1);  // the first challenges show
    InputMapper m(false);
    // Over the middle of the list, on a row's text: the wheel turned towards the user goes down.
    EXPECT_TRUE(m.Handle(Wheel(200, 500, -2), kHeight));
    const float afterWheel = list->verticalNormalizedPosition;
    EXPECT_NEAR(afterWheel, 1 - 240 / list->ScrollableHeight(), 1e-4);
    // A drag that starts on a row's button scrolls and presses nothing.
    Drag(m, 400, 700, 450);
    Frames(1);
    EXPECT_NEAR(list->verticalNormalizedPosition, afterWheel - 500 / list->ScrollableHeight(), 1e-4);
    EXPECT_EQ(engine::SettingsStore::Current().GetInt("unlockedChallengeLevels0", -1), -1);
}

TEST_F(ChallengeListInputTest, TheLockNoticeKeepsTheListStill) {
    OpenChallenges(11);  // level 12: challenge mode unlocks at 15
    ASSERT_TRUE(Active("lockedImage"));
    InputMapper m(false);
    EXPECT_FALSE(m.Handle(Wheel(200, 500, -2), kHeight));
    Drag(m, 270, 700, 450);
    Frames(1);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition, 1);
}

}  // namespace
