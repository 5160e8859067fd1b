#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace lotbreak {

// The five-star prompt of the menu at the rate-us level: high ratings lead to the app's store page,
// low ones only thank the player. Nothing is stored; the level number alone decides.
class RateUsScreen : public engine::Component {
  public:
    engine::Ref<engine::GameObject> rateUsScreen;
    std::vector<engine::Ref<engine::GameObject>> starFills;
    engine::Ref<engine::GameObject> thanksParent;
    engine::Ref<engine::GameObject> middleElementsParent;
    int minStarForStore = 4;
    float feedbackDelay = 1.5f;

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void OnClickStar(int starIndex);
    void OnClickClose();

  private:
    engine::Seq React(bool openStore);
    static void OpenStorePage();
};

}  // namespace lotbreak
