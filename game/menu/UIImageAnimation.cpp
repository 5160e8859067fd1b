/*
 * Walks an index round a list of sprite names and writes the current one into an image, from an
 * endless sequence that waits between steps. Start looks up the image and begins the sequence, and
 * OnEnable begins it again, but only once Start has run. Both go through Play, which keeps it to
 * one sequence at a time.
 */
#include "game/menu/UIImageAnimation.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace lotbreak {
namespace {
// A frame is shown for at least one fixed frame.
constexpr float kShortestFrame = 1.0f / 60;
}  // namespace

void UIImageAnimation::Start() {
    image = gameObject()->GetComponent<engine::Image>();
    started_ = true;
    if (!image)
        engine::Log::Error("UIImageAnimation on \"" + gameObject()->name + "\" has no Image to drive");
    if (animationFrames.empty()) {
        engine::Log::Error("UIImageAnimation on \"" + gameObject()->name +
                           "\" has no frames; it stays still");
        return;
    }
    Play();
}

// Sequences end when the object goes inactive; coming back resumes from the current frame.
void UIImageAnimation::OnEnable() {
    if (started_ && !animationFrames.empty()) Play();
}

void UIImageAnimation::Play() {
    // Without this, a second Play would leave two loops advancing the same index, and frames would
    // be skipped.
    StopAllSequences();
    StartSequence(Animate());
}

engine::Seq UIImageAnimation::Animate() {
    while (true) {
        NextFrame();
        // A zero or negative duration still waits 1/60, so the endless loop gives up control on
        // each pass.
        co_await engine::Wait(frameDuration > kShortestFrame ? frameDuration : kShortestFrame);
    }
}

void UIImageAnimation::NextFrame() {
    if (animationFrames.empty()) return;
    const int count = static_cast<int>(animationFrames.size());
    // Wraps past the end and also mends a negative index: with 4 frames, 3 goes to 0, and -7 gives
    // -6 % 4 = -2, then 2. The step comes before the display, so a start at 0 shows frame 1 first.
    currentFrameIndex = ((currentFrameIndex + 1) % count + count) % count;
    if (auto* img = image.get()) img->sprite = animationFrames[static_cast<size_t>(currentFrameIndex)];
}

void UIImageAnimation::Fields(engine::FieldVisitor& v) {
    v.Field("animationFrames", animationFrames);
    v.Field("frameDuration", frameDuration);
    v.Field("image", image);
    v.Field("currentFrameIndex", currentFrameIndex);
}

ENGINE_REGISTER_COMPONENT(UIImageAnimation);

}  // namespace lotbreak
