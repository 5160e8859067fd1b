#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace lotbreak {

// The coin reward animation: copies of a coin picture appear one by one and each landing coin
// credits one coin. Coins still in flight when the animation's object goes away (the level scene is
// left, the screen is hidden) are credited at that moment, so a reward always reaches the balance
// in full and no coin is credited twice.
class CoinAnimation : public engine::Component {
  public:
    static inline engine::Ref<CoinAnimation> instance;

    engine::Ref<engine::GameObject> coinImage;
    engine::Ref<engine::GameObject> startPosition;
    float delayBetweenCoins = 0.2f;
    float delayToAddCoin = 0.2f;
    float coinDuration = 0.35f;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void StartRewardAnimation(int coinReward);
    // Coins of started animations that have not landed yet.
    int coinsInFlight() const { return coinsInFlight_; }

    static void Reset();

  private:
    engine::Seq RewardAnimation(int coinReward);
    void SpawnCoinCopy();
    // One coin through the level screen when it is there, else straight into the stored balance.
    static void CreditCoins(int count);
    int coinsInFlight_ = 0;
};

}  // namespace lotbreak
