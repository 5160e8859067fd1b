#pragma once
#include "engine/RectTransform.h"

namespace lotbreak {

// Moving a scroll view's content from game code. The view re-applies its normalised position every
// frame, so a position set on the content alone would be undone; these keep both in step.
class ScrollContent {
  public:
    // The content's anchored vertical position (larger shows more of its bottom end).
    static float GetY(const engine::RectTransform* content);
    // Sets it, limited to the view's scroll range when the content sits in a scroll view.
    static void SetY(engine::RectTransform* content, float y);
};

}  // namespace lotbreak
