#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Button;

// Input queued by front ends and delivered in frame step 5: taps (UI first, then the world),
// direct button presses and object taps from the scenario runner, and key-downs.
class Input {
  public:
    // A tap at a screen point (pixels, origin bottom left).
    static void QueueTap(const Vec2& screenPoint);
    static void QueueButtonPress(Button* button);
    static void QueueObjectTap(GameObject* object);
    // Key names: "T", "R", "N", "Escape", ...
    static void QueueKeyDown(const std::string& key);

    // Asked by every car every frame: a literal is looked up without making a string of it.
    static bool GetKeyDown(std::string_view key);
    // The UI's hit test, as a tap at the point meets it: the topmost element that takes input
    // (a raycast-target image or text, or a button), canvases in sorting order; null when none.
    static GameObject* UiHitAt(const Vec2& screenPoint);
    // The button that a tap on `hit` presses: the nearest enabled one at or above it; null if none.
    static Button* ButtonTaking(GameObject* hit);
    // Whether the last delivered screen tap was taken by the UI.
    static bool lastTapHitUI();

    // Frame step 5, and the clearing of this frame's key-downs after the frame.
    static void Deliver();
    static void EndFrame();
    static void Reset();
};

}  // namespace engine
