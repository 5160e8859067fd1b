/*
 * Pays a reward one coin at a time while copies of a coin picture appear on screen. coinsInFlight_
 * is the debt: StartRewardAnimation raises it, each coin paid by the sequence lowers it, and
 * OnDisable pays the rest. If a reward of 5 is interrupted after 2 coins, OnDisable credits 3.
 */
#include "game/board/CoinAnimation.h"

#include "engine/ProcessState.h"
#include "engine/RectTransform.h"
#include "engine/Registry.h"
#include "engine/SettingsStore.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/levelflow/GameUIController.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {

void CoinAnimation::Awake() {
    if (!instance) instance = this;
}

void CoinAnimation::OnDisable() {
    // The running sequences end with the object; their coins must not be lost.
    int owed = coinsInFlight_;
    // Zeroed before paying, so a sequence that resumes later finds no debt and pays nothing twice.
    coinsInFlight_ = 0;
    if (owed > 0) CreditCoins(owed);
}

void CoinAnimation::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void CoinAnimation::StartRewardAnimation(int coinReward) {
    if (coinReward <= 0 || !isActiveAndEnabled()) {
        // Nothing can fly: pay at once rather than lose the reward.
        if (coinReward > 0) CreditCoins(coinReward);
        return;
    }
    coinsInFlight_ += coinReward;
    StartSequence(RewardAnimation(coinReward));
}

engine::Seq CoinAnimation::RewardAnimation(int coinReward) {
    // Coins run one after another, each taking both delays: 10 coins with delays of 0.1 and 0.5
    // need about 6 in all.
    for (int i = 0; i < coinReward; ++i) {
        co_await engine::Wait(delayBetweenCoins);
        SpawnCoinCopy();
        co_await engine::Wait(delayToAddCoin);
        // Disabling only the component does not stop its sequences, so this one may wake after
        // OnDisable has paid.
        if (coinsInFlight_ <= 0) co_return;
        coinsInFlight_ -= 1;
        CreditCoins(1);
    }
}

void CoinAnimation::SpawnCoinCopy() {
    auto* image = coinImage.get();
    // Without a picture no copy appears, but RewardAnimation still pays the coin.
    if (!image) return;
    engine::GameObject* copy = engine::World::InstantiateNumbered(image, transform());
    // Switched on explicitly, since the template itself may be hidden.
    copy->SetActive(true);
    if (auto* start = startPosition.get()) {
        copy->transform()->SetLocalPosition(start->transform()->localPosition());
        auto* from = start->GetComponent<engine::RectTransform>();
        auto* to = copy->GetComponent<engine::RectTransform>();
        if (from && to) to->anchoredPosition = from->anchoredPosition;
    }
    engine::World::Destroy(copy, coinDuration);
}

void CoinAnimation::CreditCoins(int count) {
    // The screen is told once per coin; without it the balance is changed and stored directly.
    if (auto* ui = GameUIController::Instance.get()) {
        for (int i = 0; i < count; ++i) ui->AddCoins();
        return;
    }
    UserData::coins += count;
    engine::SettingsStore::Current().SetInt(UserData::prefs_coins, UserData::coins);
}

void CoinAnimation::Fields(engine::FieldVisitor& v) {
    v.Field("coinImage", coinImage);
    v.Field("startPosition", startPosition);
    v.Field("delayBetweenCoins", delayBetweenCoins);
    v.Field("delayToAddCoin", delayToAddCoin);
    v.Field("coinDuration", coinDuration);
}

void CoinAnimation::Methods(engine::MethodVisitor& v) {
    v.MethodInt("StartRewardAnimation", [this](int coinReward) { StartRewardAnimation(coinReward); });
}

void CoinAnimation::Reset() {
    instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(CoinAnimation);
static engine::StaticReset coinAnimationReset("CoinAnimation", &CoinAnimation::Reset);

}  // namespace lotbreak
