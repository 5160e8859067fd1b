#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace lotbreak {

// Cycles the image on its own object through a list of frames (sprite names) at a fixed rate, for
// as long as the object is active.
class UIImageAnimation : public engine::Component {
  public:
    std::vector<std::string> animationFrames;
    float frameDuration = 0.2f;
    engine::Ref<engine::Image> image;
    int currentFrameIndex = 0;

    void Start() override;
    void OnEnable() override;
    void Fields(engine::FieldVisitor& v) override;

    void NextFrame();

  private:
    void Play();
    engine::Seq Animate();
    bool started_ = false;
};

}  // namespace lotbreak
