#pragma once
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace lotbreak {

// One layout of the facade's star-rating dialog: a star tap fills the stars up to it and turns
// "Not Now" into "Submit"; a submitted good rating asks the store for its review sheet.
class RateUSManager : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> filledStars;
    engine::Ref<engine::Text> NotNowButtonTxt;
    engine::Ref<engine::Button> NotNowBtn;
    engine::Ref<engine::GameObject> parentObj;
    int mIndex = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void onRateClicked(int index);
    void closeButtonPressed();

  private:
    void SetCaption(const char* caption);
    bool RatingChosen() const;
};

}  // namespace lotbreak
