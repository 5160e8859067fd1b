#include "engine/Canvas.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/Screen.h"

namespace engine {

float Canvas::ScaleFactor() {
    return std::min(Screen::width / kReferenceWidth, Screen::height / kReferenceHeight);
}
Vec2 Canvas::ScreenToReference(const Vec2& screen) {
    float s = ScaleFactor();
    Vec2 offset((Screen::width - kReferenceWidth * s) / 2, (Screen::height - kReferenceHeight * s) / 2);
    return (screen - offset) / s;
}
Vec2 Canvas::ReferenceToScreen(const Vec2& reference) {
    float s = ScaleFactor();
    Vec2 offset((Screen::width - kReferenceWidth * s) / 2, (Screen::height - kReferenceHeight * s) / 2);
    return reference * s + offset;
}
ENGINE_REGISTER_COMPONENT(Canvas);

}  // namespace engine
