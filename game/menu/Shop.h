#pragma once
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Text.h"

namespace lotbreak {

// The menu's shop: a free pack of coins and helicopters for a rewarded ad, once per run of the app,
// from a set level on; the shop button's badge; and the two operations that add coins and
// helicopters to the player record.
class Shop : public engine::Component {
  public:
    static inline engine::Ref<Shop> Instance;
    // Taken in this run of the app; never stored, so every app start offers the pack again.
    static inline bool hasRecievedFreePack = false;

    engine::Ref<engine::GameObject> freePack;
    engine::Ref<engine::Button> watchAdFreePackButton;
    engine::Ref<engine::GameObject> freePackScreen;
    engine::Ref<engine::Text> freePackCoinsText;
    engine::Ref<engine::Text> freePackHelicoptersText;
    int freePackCoins = 200;
    int freePackHelicopters = 1;
    engine::Ref<engine::GameObject> timerText;
    engine::Ref<engine::GameObject> watchAdText;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void CheckFreePack();
    void SetActiveFreePack(bool active);
    void SetShopTexts();
    void OnClick_WatchAdToGetCoinsPack();
    void GiveCoinsPackReward();
    void RewardedAdNotAvailable();
    void PlayFreePackSound();
    void UpdateCoins(int coins);
    void UpdateHelicopters(int helicopters);

    static void StaticFields(engine::FieldVisitor& v);
    static void StaticReset();

  private:
    engine::Seq FreePackRewardSequence();
};

}  // namespace lotbreak
