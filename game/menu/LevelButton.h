#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace lotbreak {

// One button of the level map: its number, the current/boss/ordinary face with the gift and boss
// marks, and the completion animation (fade of the two faces, dots turning blue, the map gliding on).
class LevelButton : public engine::Component {
  public:
    engine::Ref<engine::Image> ButtonImage;
    engine::Ref<engine::Image> SecondaryButtonImage;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> whiteDots;
    engine::Ref<engine::GameObject> greyDots;
    engine::Ref<engine::GameObject> skeletonImg;
    engine::Ref<engine::GameObject> giftImg;
    std::string completedSprite = "levelButtonCompleted";
    std::string greenSprite = "levelButtonGreen";
    float fadeDuration = 0.5f;
    float buttonSizeIfNotGreen = 0.8f;
    int greenButtonTextSize = 156;
    int defaultTextSize = 135;
    bool canFade = false;
    bool isCompletedButton = false;
    engine::Color whiteDotsStartColor;
    engine::Color completedDotsColor{0, 0, 1, 1};
    float currentLerpTime = 0;
    engine::Ref<engine::RectTransform> scrollContent;
    float currentScrollYPos = 0;
    float scrollEndYPos = 11204.35f;
    float scrollSpeed = 220;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

    // Draws the button of the zero-based level index.
    void SetLevelButton(int levelIndex);
    void FadeToCompleted();
    void FadeToGreen();
    // The map's content, which this button scrolls while it plays the completed part.
    void SetScrollContent(engine::RectTransform* content);

  private:
    void DrawAsCurrent(int levelNumber);
    void DrawAsOther(int levelNumber, bool boss);
    void AnimateDots(float dt);
    void AutoScroll(float dt);
};

}  // namespace lotbreak
