#pragma once
#include <SDL.h>

namespace lotbreak {

// The one visual language of every screen: overlays, cards, buttons, badges, switches and the short
// messages take their colours and measures from here (in reference units, 1080 x 1920), so a screen
// built in content looks like the others without styling of its own.
struct UiStyle {
    // A full-screen overlay that holds a card dims what lies below so that nothing there reads
    // (a button below must not look pressable); one without a card is a screen of its own and hides
    // everything below.
    static constexpr float kModalDim = 0.92f;
    static constexpr float kScreenShade = 0.78f;  // the bottom of a screen's gradient, against its top

    // Cards (panel, popup, card, dialog): rounded, with a soft drop shadow.
    static constexpr float kCardRadius = 44;
    static constexpr float kCardShadowDrop = 12;
    static constexpr float kCardShadowAlpha = 0.3f;

    // Buttons: rounded, raised on a darker lip that a press closes.
    static constexpr float kButtonRadius = 30;
    static constexpr float kButtonLip = 10;

    // Badges (badge, circle, dot): a white edge keeps a red count readable on any colour.
    static constexpr float kBadgeEdge = 5;
    static constexpr SDL_Color kBadgeEdgeColor{255, 255, 255, 255};

    // Switches: an on/off icon in a box at least this much wider than tall is drawn as a switch
    // (a track with the icon in its knob), its state readable by colour and side.
    static constexpr float kSwitchAspect = 1.5f;
    static constexpr SDL_Color kSwitchOn{67, 182, 73, 255};
    static constexpr SDL_Color kSwitchOff{150, 158, 170, 255};
    static constexpr SDL_Color kSwitchKnob{255, 255, 255, 255};

    // Scroll views: an element the view's edge cuts fades out with the part it has lost, gone when
    // no more than this share of it is inside.
    static constexpr float kScrollFadeFrom = 0.25f;
};

}  // namespace lotbreak
