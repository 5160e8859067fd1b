/*
 * Offers a pack of coins and helicopters in return for a rewarded ad. The level number decides
 * whether the pack is shown, and hasRecievedFreePack whether it can still be taken. A click
 * requests the ad, and its reward callback sets the flag, adds the amounts to UserData and the
 * settings store, and only then plays the reward screen.
 */
#include "game/menu/Shop.h"

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/SettingsStore.h"
#include "game/levelflow/DialogueManager.h"
#include "game/levelflow/LevelSequenceManager.h"
#include "game/levelflow/SoundManager.h"
#include "game/menu/MainMenu.h"
#include "game/menu/UnlockManager.h"
#include "game/playerdata/UserData.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"

namespace lotbreak {
namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* g = object.get()) g->SetActive(active);
}

void SetShopAlert(bool active) {
    if (auto* unlocks = UnlockManager::Instance.get()) unlocks->SetAlert(LockScreenType::Shop, active);
}
}  // namespace

void Shop::Awake() {
    if (!Instance) Instance = this;
}

void Shop::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The order matters: CheckFreePack may raise the shop badge by level alone, and SetActiveFreePack
// then takes it down again if the pack has already been received.
void Shop::Start() {
    CheckFreePack();
    SetActiveFreePack(!hasRecievedFreePack);
    SetShopTexts();
}

void Shop::CheckFreePack() {
    const bool offered = LevelSequenceManager::IsInShopFreePackSequence(UserData::LevelNumber());
    if (offered) SetShopAlert(true);
    Show(freePack, offered);
}

// Switches between the watch-ad label with a live button and the timer text with a dead one. Only
// the inactive case touches the badge; an active pack keeps what CheckFreePack set.
void Shop::SetActiveFreePack(bool active) {
    if (!active) SetShopAlert(false);
    if (auto* button = watchAdFreePackButton.get()) button->interactable = active;
    Show(timerText, !active);
    Show(watchAdText, active);
}

void Shop::SetShopTexts() {
    if (auto* text = freePackCoinsText.get()) text->SetText(std::to_string(freePackCoins));
    if (auto* text = freePackHelicoptersText.get()) text->SetText(std::to_string(freePackHelicopters));
}

void Shop::OnClick_WatchAdToGetCoinsPack() {
    // Once granted the pack is gone for this run, even while its reward screen still shows.
    if (hasRecievedFreePack) return;
    auto* services = Kestrova::Instance.get();
    if (!services) return;
    // The ad may end after the shop is gone, so both callbacks check a Ref before calling back.
    engine::Ref<Shop> self(this);
    services->showRewardedVideoAds(
        "ShopCoinsPack",
        [self] {
            if (auto* shop = self.get()) shop->GiveCoinsPackReward();
        },
        [self] {
            if (auto* shop = self.get()) shop->RewardedAdNotAvailable();
        });
}

void Shop::GiveCoinsPackReward() {
    // Checked again because the flag is set here and not at the click: a second request made
    // before the first reward, or a call by name, must not pay twice.
    if (hasRecievedFreePack) return;
    // Marked at once: leaving the menu during the reward screen must not make the pack takeable again.
    hasRecievedFreePack = true;
    UpdateCoins(freePackCoins);
    UpdateHelicopters(freePackHelicopters);
    StartSequence(FreePackRewardSequence());
    FirebaseManager::Instance->logEvent("Free_Pack_Rewarded");
    FirebaseManager::Instance->logEvent("Reward_Coins_Pack_Shop");
}

// Runs for about three seconds, with the sound after the first. The button is disabled only at the
// end; until then the flag is what blocks another claim.
engine::Seq Shop::FreePackRewardSequence() {
    Show(freePackScreen, true);
    co_await engine::Wait(1);
    PlayFreePackSound();
    co_await engine::Wait(2);
    Show(freePackScreen, false);
    SetActiveFreePack(false);
}

void Shop::RewardedAdNotAvailable() {
    if (auto* dialogue = DialogueManager::Instance.get()) dialogue->ShowDialogueBox("Ad Not Available");
}

void Shop::PlayFreePackSound() {
    if (auto* sound = SoundManager::Instance.get()) sound->PlayDailyRewardClaimSound();
}

// Stores the new total, not the amount added: 500 coins plus 100 writes 600. Without a menu the
// total still changes, and the label catches up when the next menu starts.
void Shop::UpdateCoins(int coins) {
    engine::Log::Debug(std::to_string(coins) + " coins added");
    UserData::coins += coins;
    engine::SettingsStore::Current().SetInt(UserData::prefs_coins, UserData::coins);
    if (auto* menu = MainMenu::Instance.get()) menu->UpdateCoinsText();
}

// Keeps memory and store in step like UpdateCoins, but has no label to refresh.
void Shop::UpdateHelicopters(int helicopters) {
    UserData::numberOfHelicopters += helicopters;
    engine::SettingsStore::Current().SetInt(UserData::prefs_numberOfHelicopters,
                                            UserData::numberOfHelicopters);
}

void Shop::Fields(engine::FieldVisitor& v) {
    v.Field("freePack", freePack);
    v.Field("watchAdFreePackButton", watchAdFreePackButton);
    v.Field("freePackScreen", freePackScreen);
    v.Field("freePackCoinsText", freePackCoinsText);
    v.Field("freePackHelicoptersText", freePackHelicoptersText);
    v.Field("freePackCoins", freePackCoins);
    v.Field("freePackHelicopters", freePackHelicopters);
    v.Field("timerText", timerText);
    v.Field("watchAdText", watchAdText);
}

void Shop::Methods(engine::MethodVisitor& v) {
    v.Method("OnClick_WatchAdToGetCoinsPack", [this] { OnClick_WatchAdToGetCoinsPack(); });
    v.Method("GiveCoinsPackReward", [this] { GiveCoinsPackReward(); });
    v.Method("RewardedAdNotAvailable", [this] { RewardedAdNotAvailable(); });
    v.MethodInt("UpdateCoins", [this](int coins) { UpdateCoins(coins); });
    v.MethodInt("UpdateHelicopters", [this](int helicopters) { UpdateHelicopters(helicopters); });
}

void Shop::StaticFields(engine::FieldVisitor& v) {
    v.Field("hasRecievedFreePack", hasRecievedFreePack);
}

// Clearing the flag makes the pack available again, so this belongs to a full reset and not to a
// scene change.
void Shop::StaticReset() {
    Instance = nullptr;
    hasRecievedFreePack = false;
}

ENGINE_REGISTER_COMPONENT(Shop);
static engine::StaticReset shopReset("Shop", &Shop::StaticReset);

}  // namespace lotbreak
