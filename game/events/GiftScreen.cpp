/*
 * Opens gift boxes that pay coins plus either hints or helicopters, then offers another. The ad
 * button reaches OnClickOpenGift through the ad's reward callback, and the same method can also be
 * called by name. The reward is credited immediately to UserData and the settings store; the
 * routine that follows changes only what is on display.
 */
#include "game/events/GiftScreen.h"

#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "game/levelflow/DialogueManager.h"
#include "game/playerdata/UserData.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"

namespace lotbreak {
namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* g = object.get()) g->SetActive(active);
}

void ShowMessage(const std::string& text) {
    if (auto* dialogue = DialogueManager::Instance.get()) dialogue->ShowDialogueBox(text);
}
}  // namespace

void GiftScreen::OnClickOpenGiftWithAd() {
    FirebaseManager::Instance->logEvent("OnClick_OpenGift_WithAd_Lv_" +
                                        std::to_string(UserData::LevelNumber()));
    auto* services = Kestrova::Instance.get();
    if (!services) return;
    // The ad may outlast this screen, so the callback checks a Ref before opening the gift.
    engine::Ref<GiftScreen> self(this);
    services->showRewardedVideoAds(
        "GiftAd",
        [self] {
            if (auto* gift = self.get()) gift->OnClickOpenGift();
        },
        [] { ShowMessage("Reward not available"); });
}

void GiftScreen::OnClickOpenGift() {
    // The gift sound follows the player's sound switch like every other interface sound.
    if (auto* audio = giftAudioSource.get(); audio && UserData::isSound) audio->Play();
    Show(giftIcon, false);
    Show(openButton, false);
    Show(rewardsParent, true);
    // One draw settles both the picture shown and the booster credited below, so the two agree.
    isRewardHint = engine::Random::Range(0, 2) == 0;
    Show(hintRewardGO, isRewardHint);
    Show(helicopterRewardGO, !isRewardHint);

    auto& store = engine::SettingsStore::Current();
    // Credited before the timed part starts, so leaving the screen early does not cancel the
    // reward.
    UserData::coins += coinsReward;
    store.SetInt(UserData::prefs_coins, UserData::coins);
    if (isRewardHint) {
        UserData::numberOfHints += boosterReward;
        store.SetInt(UserData::prefs_numberOfHints, UserData::numberOfHints);
    } else {
        UserData::numberOfHelicopters += boosterReward;
        store.SetInt(UserData::prefs_numberOfHelicopters, UserData::numberOfHelicopters);
    }
    StartSequence(TurnOnOpenAnother());
}

// Leaves the rewards up for 1.5 s before the box returns. The original openButton stays hidden;
// OpenAnotherGO takes its place for later boxes.
engine::Seq GiftScreen::TurnOnOpenAnother() {
    co_await engine::Wait(1.5);
    Show(giftIcon, true);
    Show(OpenAnotherGO, true);
    Show(rewardsParent, false);
}

void GiftScreen::OnClickLoseIt() {
    engine::SceneManager::LoadScene("MainMenu");
}

void GiftScreen::Fields(engine::FieldVisitor& v) {
    v.Field("giftIcon", giftIcon);
    v.Field("openButton", openButton);
    v.Field("rewardsParent", rewardsParent);
    v.Field("hintRewardGO", hintRewardGO);
    v.Field("helicopterRewardGO", helicopterRewardGO);
    v.Field("OpenAnotherGO", OpenAnotherGO);
    v.Field("boosterImage", boosterImage);
    v.Field("giftAudioSource", giftAudioSource);
    v.Field("coinsReward", coinsReward);
    v.Field("boosterReward", boosterReward);
    v.Field("isRewardHint", isRewardHint);
}

// The strings are the names by which these handlers are called, so they must stay in step with
// whatever refers to them.
void GiftScreen::Methods(engine::MethodVisitor& v) {
    v.Method("OnClickOpenGiftWithAd", [this] { OnClickOpenGiftWithAd(); });
    v.Method("OnClickOpenGift", [this] { OnClickOpenGift(); });
    v.Method("OnClickLoseIt", [this] { OnClickLoseIt(); });
}

ENGINE_REGISTER_COMPONENT(GiftScreen);

}  // namespace lotbreak
