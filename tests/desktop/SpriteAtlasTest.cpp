/*
 * Checks how SpriteAtlas::StyleOf reads a shape, an emoji and a base colour out of a sprite's
 * name. It is called without an atlas, once for each row of a table.
 */
#include <gtest/gtest.h>

#include "apps/desktop/SpriteAtlas.h"

namespace {
using lotbreak::SpriteAtlas;
using Shape = SpriteAtlas::Shape;

// Scene content names its sprites freely; these are the readings the screens rely on.
TEST(SpriteAtlasTest, SpriteNamesPickIconsShapesAndColours) {
    struct Case {
        const char* name;
        Shape shape;
        const char* emoji;
        uint8_t red;  // base colour's red channel
    };
    // Names that start alike can read differently: coinIcon is an emoji, coinButton a button. The
    // two level buttons differ in colour, with red at 67 and 229. An empty name and an unknown one
    // both fall back to the rounded shape.
    const Case cases[] = {
        {"coinIcon", Shape::Emoji, "\U0001FA99", 255},
        {"soundOnSprite", Shape::Emoji, "\U0001F50A", 255},
        {"soundOffSprite", Shape::Emoji, "\U0001F507", 255},
        {"vibrationOffSprite", Shape::Emoji, "\U0001F4F4", 255},
        {"lockedIconSprite", Shape::Emoji, "\U0001F512", 255},
        {"levelbuttonGreen", Shape::Button, "", 67},
        {"levelbuttonRed", Shape::Button, "", 229},
        {"coinButton", Shape::Button, "", 255},
        {"popupPanel", Shape::Panel, "", 255},
        {"darkOverlay", Shape::Rect, "", 38},
        {"loadingBarFill", Shape::Pill, "", 255},
        {"whiteDots", Shape::Circle, "", 255},
        {"\u2B50", Shape::Emoji, "\u2B50", 255},
        {"", Shape::Rounded, "", 255},
        {"somethingElse", Shape::Rounded, "", 255},
    };
    for (const Case& c : cases) {
        SpriteAtlas::Style s = SpriteAtlas::StyleOf(c.name);
        EXPECT_EQ(s.shape, c.shape) << c.name;
        EXPECT_EQ(s.emoji, c.emoji) << c.name;
        // Only the red channel is compared, so a change in green or blue alone passes here.
        EXPECT_EQ(s.base.r, c.red) << c.name;
    }
}

}  // namespace
