/*
 * Shows the rating prompt if the level number calls for it and turns a star tap into a delayed
 * reaction. OnClickStar fills the stars and starts React, which waits, opens the store page for a
 * high rating and swaps the question for the thanks.
 */
#include "game/menu/RateUsScreen.h"

#include <string>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Registry.h"
#include "game/levelflow/LevelSequenceManager.h"
#include "game/playerdata/UserData.h"
#include "sdk/AppSettings.h"

namespace lotbreak {
namespace {
constexpr const char* kStorePageKey = "StorePageURL";
constexpr int kStarCount = 5;

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* g = object.get()) g->SetActive(active);
}
}  // namespace

void RateUsScreen::Start() {
    Show(rateUsScreen, LevelSequenceManager::IsInRateUsSequence(UserData::LevelNumber()));
}

void RateUsScreen::OnClickStar(int starIndex) {
    const int stars = static_cast<int>(starFills.size());
    // The range is fixed at five stars, whatever the length of starFills; the loop below has its
    // own bound, so a shorter list is not overrun.
    if (starIndex < 0 || starIndex >= kStarCount) {
        engine::Log::Warning("RateUsScreen: star index " + std::to_string(starIndex) +
                             " is outside 0-4; the tap is ignored");
        return;
    }
    // Faces of an earlier, higher rating stay filled.
    for (int i = 0; i <= starIndex && i < stars; ++i) Show(starFills[static_cast<size_t>(i)], true);
    // The index counts from 0 and the rating from 1. With minStarForStore at 4, index 3 gives 4
    // and opens the store, while index 2 gives 3 and only thanks.
    StartSequence(React(starIndex + 1 >= minStarForStore));
}

engine::Seq RateUsScreen::React(bool openStore) {
    // Gives the player time to see the filled stars before the question disappears.
    co_await engine::Wait(feedbackDelay);
    if (openStore) OpenStorePage();
    Show(middleElementsParent, false);
    Show(thanksParent, true);
}

// The address is a setting of the app; only the app's own https listing is opened.
void RateUsScreen::OpenStorePage() {
    const std::string url = sdk::AppSettings::Get(kStorePageKey);
    if (url.rfind("https://", 0) != 0) {
        engine::Log::Error(std::string("RateUsScreen: the setting \"") + kStorePageKey +
                           "\" in app.json is not an https address; the store page is not opened");
        return;
    }
    engine::Platform::Get().OpenURL(url);
}

void RateUsScreen::OnClickClose() {
    Show(rateUsScreen, false);
}

void RateUsScreen::Fields(engine::FieldVisitor& v) {
    v.Field("rateUsScreen", rateUsScreen);
    v.Field("starFills", starFills);
    v.Field("thanksParent", thanksParent);
    v.Field("middleElementsParent", middleElementsParent);
    v.Field("minStarForStore", minStarForStore);
    v.Field("feedbackDelay", feedbackDelay);
}

void RateUsScreen::Methods(engine::MethodVisitor& v) {
    v.MethodInt("OnClickStar", [this](int starIndex) { OnClickStar(starIndex); });
    v.Method("OnClickClose", [this] { OnClickClose(); });
}

ENGINE_REGISTER_COMPONENT(RateUsScreen);

}  // namespace lotbreak
