#pragma once
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace lotbreak {

// The gift box after a gift level: each box opened with a rewarded ad pays coins and one booster;
// lose-it leaves for the menu.
class GiftScreen : public engine::Component {
  public:
    engine::Ref<engine::GameObject> giftIcon;
    engine::Ref<engine::GameObject> openButton;
    engine::Ref<engine::GameObject> rewardsParent;
    engine::Ref<engine::GameObject> hintRewardGO;
    engine::Ref<engine::GameObject> helicopterRewardGO;
    engine::Ref<engine::GameObject> OpenAnotherGO;
    engine::Ref<engine::GameObject> boosterImage;
    engine::Ref<engine::AudioSource> giftAudioSource;
    int coinsReward = 50;
    int boosterReward = 1;
    bool isRewardHint = false;

    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void OnClickOpenGiftWithAd();
    void OnClickOpenGift();
    void OnClickLoseIt();

  private:
    engine::Seq TurnOnOpenAnother();
};

}  // namespace lotbreak
