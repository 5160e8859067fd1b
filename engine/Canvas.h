#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace engine {

class GameObject;

// Root of a UI tree. The 1080 x 1920 reference is scaled uniformly to fit the screen and centred.
class Canvas final : public Component {
  public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;
    int sortingOrder = 0;

    static float ScaleFactor();
    static Vec2 ScreenToReference(const Vec2& screen);
    static Vec2 ReferenceToScreen(const Vec2& reference);
    // The active root canvases in drawing order (by sorting order, then creation): the order taps
    // are hit-tested in, back to front.
    static std::vector<GameObject*> RootsInDrawingOrder();

    void Fields(FieldVisitor& v) override { v.Field("sortingOrder", sortingOrder); }
};

}  // namespace engine
