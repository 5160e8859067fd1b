/*
 * Checks the map of level buttons in the main menu: how the buttons are drawn, where scrolling
 * starts and ends, and what plays after a win. OpenAfterWin sets up a win by raising a static flag
 * between the game scene and the menu; opening the menu then advances the stored index and starts
 * the fade and the glide. Stored indexes count from 0 and button names from 1, so index 5 belongs
 * to LevelButton_6.
 */
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "game/menu/LevelButton.h"
#include "game/menu/LevelButtonsManager.h"
#include "game/playerdata/UserData.h"
#include "menu/MenuFixture.h"

namespace {
using lotbreak::LevelButton;
using lotbreak::LevelButtonsManager;

class LevelMapTest : public GameSceneTest {
  protected:
    static LevelButton* ButtonOf(int level) {
        return Get<LevelButton>("LevelButton_" + std::to_string(level));
    }
    static LevelButtonsManager* Map() { return Get<LevelButtonsManager>("LevelButtonsManager"); }
    static engine::RectTransform* Content() { return Map()->scrollRect->content.get(); }
    // The menu after winning the level at `levelIndex`.
    void OpenAfterWin(int levelIndex) {
        Store().SetInt("currentLevelIndex", levelIndex);
        Open("Game");
        // This flag tells the menu that a level was won. Without it the index and the buttons stay
        // as they are, as the second visit in the boss test shows.
        LevelButtonsManager::playCompletedAnimation = true;
        Open("MainMenu");
    }
};

TEST_F(LevelMapTest, ButtonsAreDrawnFromTheCurrentLevelWithTheirFacesAndMarks) {
    struct Case {
        int currentIndex;
        int level;
        const char* face;
        bool current;  // green size and font, white dots
        bool skull;
        bool gift;
    };
    // Rows with the same current index stand together, so that one opening of the menu serves them
    // all. For index 10, level 11 is the one to play next and still has current set to false: a
    // boss level keeps its red face and grey dots even then.
    const Case cases[] = {
        {0, 1, "levelButtonGreen", true, false, false},   {0, 2, "levelButtonGrey", false, false, false},
        {0, 11, "levelButtonRed", false, true, false},    {0, 14, "levelButtonGrey", false, false, true},
        {0, 23, "levelButtonRed", false, true, false},    {0, 26, "levelButtonGrey", false, false, true},
        {0, 70, "levelButtonGrey", false, false, false},  {10, 11, "levelButtonRed", false, true, false},
        {10, 12, "levelButtonGrey", false, false, false}, {13, 14, "levelButtonGreen", true, false, true},
    };
    int opened = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE("current index " + std::to_string(c.currentIndex) + ", level " +
                     std::to_string(c.level));
        if (opened != c.currentIndex) {
            engine::ResetProcessState();
            Store().SetInt("currentLevelIndex", c.currentIndex);
            Open("MainMenu");
            opened = c.currentIndex;
            // Index 0 gives levels 1 to 70 and index 10 gives levels 11 to 80, so there is no
            // button 81.
            EXPECT_EQ(Map()->levelButtonsParent->transform()->childCount(), 70);
            EXPECT_EQ(Map()->firstLevelButton.get(), ButtonOf(c.currentIndex + 1));
            EXPECT_EQ(Map()->secondLevelButton.get(), ButtonOf(c.currentIndex + 2));
            EXPECT_EQ(ButtonOf(c.currentIndex + 71), nullptr);
        }
        LevelButton* b = ButtonOf(c.level);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->levelText->text, std::to_string(c.level));
        EXPECT_EQ(b->ButtonImage->sprite, c.face);
        EXPECT_FLOAT_EQ(b->ButtonImage->transform()->localScale().x,
                        c.current ? 1.0f : b->buttonSizeIfNotGreen);
        EXPECT_EQ(b->levelText->fontSize, c.current ? b->greenButtonTextSize : b->defaultTextSize);
        EXPECT_EQ(b->whiteDots->activeSelf(), c.current);
        EXPECT_EQ(b->greyDots->activeSelf(), !c.current);
        EXPECT_EQ(b->skeletonImg->activeSelf(), c.skull);
        EXPECT_EQ(b->giftImg->activeSelf(), c.gift);
    }
}

TEST_F(LevelMapTest, MapOpensAtItsBottomEndWithTheCurrentLevelAtTheBottom) {
    Store().SetInt("currentLevelIndex", 5);
    Open("MainMenu");
    auto* view = Map()->scrollRect.get();
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition, 0);
    const engine::Rect first = ButtonOf(6)->GetComponent<engine::RectTransform>()->CanvasRect();
    const engine::Rect second = ButtonOf(7)->GetComponent<engine::RectTransform>()->CanvasRect();
    const engine::Rect area = view->GetComponent<engine::RectTransform>()->CanvasRect();
    // y grows upward, so level 7 sits above level 6, and level 6 has to fit whole into the view.
    EXPECT_LT(first.y, second.y);
    EXPECT_GE(first.y, area.y);
    EXPECT_LE(first.y + first.height, area.y + area.height);
}

TEST_F(LevelMapTest, MapCannotBePulledPastItsBottomEndButScrollsUpFreely) {
    Store().SetInt("currentLevelIndex", 5);
    Open("MainMenu");
    engine::RectTransform* content = Content();
    // The menu opens at the lower end, so this is also the largest y the content may keep; smaller
    // values bring later levels into view.
    const float bottom = content->anchoredPosition.y;
    ASSERT_GT(bottom, 0);
    // An overshoot past the bottom (as an elastic pull would make) is cut off in the same frame.
    content->anchoredPosition.y = bottom + 150;
    Frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, bottom);
    Map()->scrollRect->Drag(-400);  // pulled down: the later levels come into view
    Frames(1);
    EXPECT_NEAR(content->anchoredPosition.y, bottom - 400, 0.5);
}

TEST_F(LevelMapTest, WonLevelFadesToCompletedTurnsItsDotsBlueAndScrollsTheMapOn) {
    OpenAfterWin(2);
    EXPECT_EQ(Store().GetInt("currentLevelIndex", -1), 3);
    LevelButton* won = ButtonOf(3);
    LevelButton* next = ButtonOf(4);
    ASSERT_TRUE(won && next);
    // Each button fades to its second image: the won level to the completed face, the next one to
    // the green face. isCompletedButton tells the two apart.
    EXPECT_EQ(won->SecondaryButtonImage->sprite, won->completedSprite);
    EXPECT_TRUE(won->canFade && won->isCompletedButton);
    EXPECT_EQ(next->SecondaryButtonImage->sprite, next->greenSprite);
    EXPECT_TRUE(next->canFade);
    EXPECT_FALSE(next->isCompletedButton);
    // The number has moved under the image that fades in. A new parent can change a child's scale
    // and place, so both are checked.
    EXPECT_EQ(next->levelText->transform()->parent(), next->SecondaryButtonImage->transform());
    EXPECT_FLOAT_EQ(next->levelText->transform()->localScale().x, 1);
    // The number's box hangs from the top of its new parent.
    const engine::Rect text = next->levelText->GetComponent<engine::RectTransform>()->CanvasRect();
    const engine::Rect face = next->SecondaryButtonImage->GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_NEAR(text.y + text.height, face.y + face.height, 0.01);
    // Read before time runs, so that the distance covered in the first second can be measured from
    // it.
    const float startY = won->currentScrollYPos;

    Run(1.0);
    // After one second the fade is half done, with both alphas at 0.5, while the dots are already
    // fully blue and the content has moved 220 units.
    const engine::Color dots = won->whiteDots->GetComponent<engine::Image>()->color;
    EXPECT_NEAR(dots.r, 0, 0.02);
    EXPECT_NEAR(dots.g, 0, 0.02);
    EXPECT_NEAR(dots.b, 1, 0.02);
    EXPECT_NEAR(won->ButtonImage->color.a, 0.5, 0.02);
    EXPECT_NEAR(next->SecondaryButtonImage->color.a, 0.5, 0.02);
    EXPECT_TRUE(next->SecondaryButtonImage->gameObject()->activeSelf());
    EXPECT_NEAR(Content()->anchoredPosition.y, startY - 220, 5);

    // The glide stops at its end position, one button further on.
    Run(3);
    const float y = Content()->anchoredPosition.y;
    EXPECT_LE(y, won->scrollEndYPos);
    // The glide may stop short of its end by less than scrollSpeed / 30; at a speed of 220 that
    // would be about 7.3 units.
    EXPECT_GT(y, won->scrollEndYPos - won->scrollSpeed / 30);
}

TEST_F(LevelMapTest, BossLevelAfterTheWinFadesToGreenThenIsDrawnRedNextVisit) {
    OpenAfterWin(9);  // level 10 won, 11 is a boss level
    LevelButton* boss = ButtonOf(11);
    EXPECT_EQ(boss->ButtonImage->sprite, "levelButtonRed");
    EXPECT_EQ(boss->SecondaryButtonImage->sprite, boss->greenSprite);
    // The next menu visit has no win behind it, so nothing fades and the index stays at 10, where
    // the win put it.
    Open("Game");
    Open("MainMenu");
    EXPECT_EQ(ButtonOf(11)->ButtonImage->sprite, "levelButtonRed");
    EXPECT_FALSE(ButtonOf(11)->canFade);
    EXPECT_EQ(Store().GetInt("currentLevelIndex", -1), 10);
}

}  // namespace
