/*
 * Builds the quest rows, adds earned stars to a stored count and pays the gift chests that count
 * reaches. Init spawns a row for each unclaimed quest; GiveStars raises the count, then starts a
 * payout routine and the star's flight side by side. Overlapping routines share the chests through
 * paying_, which marks a chest as taken, and cycle_, which tells a routine that the bar restarted
 * while it waited. Claims and stars go to the settings store, while the chest flags are rebuilt
 * from the star count at Awake.
 */
#include "game/events/DailyQuestManager.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/RectTransform.h"
#include "engine/Registry.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/events/QuestObject.h"
#include "game/levelflow/SoundManager.h"
#include "game/menu/MainMenu.h"
#include "game/playerdata/UserData.h"
#include "game/services/Kestrova.h"

namespace lotbreak {
namespace {
// Tolerates unset references, so callers can pass optional scene objects without checking them.
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* g = object.get()) g->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* t = text.get()) t->SetText(value);
}

engine::RectTransform* RectOf(const engine::Ref<engine::GameObject>& object) {
    auto* g = object.get();
    return g ? g->GetComponent<engine::RectTransform>() : nullptr;
}

// Hands the visitor size, resize and per-element access, so the same description can read a list
// out or fill one: resizing creates the elements before their Fields run.
template <class Record>
void DescribeList(const char* name, std::vector<Record>& list, engine::FieldVisitor& v) {
    v.ObjectList(
        name, [&list] { return list.size(); }, [&list](size_t n) { list.resize(n); },
        [&list](size_t i, engine::FieldVisitor& e) { list[i].Fields(e); });
}

// "+N"; appended rather than prefixed, which GCC 12 misreads as an overlapping copy.
std::string Gain(long long n) {
    std::string text = "+";
    text += std::to_string(n);
    return text;
}

// cycle_ starts at 0 and counts up, so -1 does not coincide with a cycle number.
constexpr int kNotPaying = -1;
}  // namespace

void DailyQuestManager::Awake() {
    if (!Instance) Instance = this;
    GetClaimedQuestsState();
    MarkChestsBelowStoredStars();
}

void DailyQuestManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The payout routines end with the manager (leaving the menu); what they still owe is paid now.
void DailyQuestManager::OnDisable() {
    SettleOwedChests();
    // Follows the settling because the ended routines will not reach HidePayout; without it the
    // panel's count and totals would carry over to the next showing.
    ClearPayout();
    canMoveStar = false;
    // A flight cut short must not leave its elapsed time behind, or the next one would start
    // partway along the line.
    starElapsedTime = 0;
    Show(rewardStar, false);
}

void DailyQuestManager::Update() {
    if (canMoveStar) MoveStar();
    // Development key: the free stars, while the quest screen is up.
    auto* screen = questParent.get();
    if (engine::Input::GetKeyDown("T") && screen && screen->activeInHierarchy()) GiveGiftStars();
}

// Chests are paid as the stars pass them, so a chest at or below the stored count has been paid in
// this cycle; a menu loaded anew must not pay it a second time.
void DailyQuestManager::MarkChestsBelowStoredStars() {
    paying_.assign(dailyQuestGifts.size(), kNotPaying);
    // Ends as the first chest in list order that the count has not reached. With requirements 10,
    // 25 and 50 and 30 stars, the first two are marked and hidden and the index becomes 2. If
    // every chest is reached it stays 0.
    currentGiftIndex = 0;
    bool nextFound = false;
    for (size_t i = 0; i < dailyQuestGifts.size(); ++i) {
        DailyQuestGifts& gift = dailyQuestGifts[i];
        if (UserData::stars >= gift.starRequirement) {
            gift.rewarded = true;
            Show(gift.giftGameObject, false);
        } else if (!nextFound) {
            currentGiftIndex = static_cast<int>(i);
            nextFound = true;
        }
    }
}

void DailyQuestManager::Init() {
    if (auto* parent = questParent.get()) {
        // Held as a copy, so the loop does not depend on the parent's child list staying unchanged
        // while rows are destroyed.
        const std::vector<engine::Transform*> rows = parent->transform()->children();
        for (engine::Transform* row : rows) {
            // Hidden at once so that the new rows are the ones found by name this frame.
            row->gameObject()->SetActive(false);
            engine::World::Destroy(row->gameObject());
        }
    }
    for (int i = 0; i < static_cast<int>(quests.size()); ++i) SpawnDailyQuest(i);
    UpdateStarsUI();
    UpdateTimerDisplay();
    StartCountdown();
}

void DailyQuestManager::SpawnDailyQuest(int i) {
    // Reading the claims again also sizes ClaimedQuests to quests, which the index check below
    // relies on.
    GetClaimedQuestsState();
    if (i < 0 || i >= static_cast<int>(quests.size()) || ClaimedQuests[i]) return;
    auto* parent = questParent.get();
    if (!parent) return;
    engine::GameObject* copy = engine::World::Instantiate(dailyQuestPrefab, parent->transform());
    if (!copy) return;
    copy->name = "DailyQuest_" + std::to_string(i + 1);
    auto* row = copy->GetComponent<QuestObject>();
    if (!row) {
        engine::Log::Error("DailyQuestManager: prefab \"" + dailyQuestPrefab.name + "\" has no QuestObject");
        engine::World::Destroy(copy);
        return;
    }
    const DailyQuest& quest = quests[i];
    const int total = quest.totalTasksToDo;
    if (total <= 0)
        engine::Log::Warning("DailyQuestManager: quest " + std::to_string(i) + " (\"" + quest.heading +
                             "\") has no target; it counts as done");
    // The count is limited for display: 7 done of 5 shows as 5, and a negative count as 0. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp does not
    // allow. With a total of 0 the result is 0, and 0 >= 0 completes the quest.
    const int done =
        std::clamp(QuestProgress(quest.questType, challengeModeButtonsManager), 0, std::max(total, 0));
    if (done >= total) row->questCompleted = true;
    row->dailyQuestManager = this;
    // The id is the index into quests, the same number that ClaimQuest expects.
    row->id = i;
    row->ShowProgress(quest.heading, done, total);
    SetText(row->starRewardText, std::to_string(quest.starReward));
    row->rewardedStars = quest.starReward;
}

void DailyQuestManager::GetClaimedQuestsState() {
    auto& store = engine::SettingsStore::Current();
    // A quest without a stored value reads as unclaimed. Keys end in the quest's index, such as
    // ClaimedQuests0, so reordering or inserting quests attaches stored claims to different
    // quests.
    ClaimedQuests.assign(quests.size(), false);
    for (size_t i = 0; i < quests.size(); ++i)
        ClaimedQuests[i] = store.GetInt(kClaimedQuestsKey + std::to_string(i), 0) == 1;
}

void DailyQuestManager::SaveClaimedQuestsState() {
    auto& store = engine::SettingsStore::Current();
    for (size_t i = 0; i < ClaimedQuests.size(); ++i)
        store.SetInt(kClaimedQuestsKey + std::to_string(i), ClaimedQuests[i] ? 1 : 0);
    store.Save();
}

void DailyQuestManager::ClaimQuest(int id) {
    if (id < 0 || id >= static_cast<int>(quests.size())) return;
    // The flags must match quests in size before the write below; otherwise a valid id could still
    // index past their end.
    if (ClaimedQuests.size() != quests.size()) GetClaimedQuestsState();
    ClaimedQuests[id] = true;
    SaveClaimedQuestsState();
}

// The bar restarts on the gain after it fills, not at the moment it fills. With totalStars 50, a
// gain of 10 at 45 leaves 55; the next gain of 5 first resets the count to 0 and ends at 5.
void DailyQuestManager::GiveStars(int stars, engine::GameObject* source) {
    // A full bar starts the next cycle: the stars above it are dropped and every chest waits again.
    if (UserData::stars >= totalStars) {
        ResetGifts();
        ResetStars();
    }
    // The count has to be raised before the payout routine starts, since the routine picks chests
    // by comparing their requirements with it.
    UserData::stars += stars;
    engine::SettingsStore::Current().SetInt(UserData::prefs_stars, UserData::stars);
    UpdateStarsUI();
    StartSequence(GiveGiftsIfAvailable());
    StartStarAnimation(source);
}

void DailyQuestManager::GiveGiftStars() {
    GiveStars(rewardedAdsStars, rewardedGiftButton.get());
}

void DailyQuestManager::OnClickGetFreeStars() {
    auto* services = Kestrova::Instance.get();
    if (!services) return;
    // The ad can finish after the menu has been left, so the callback holds a Ref and checks it
    // instead of using a raw pointer to the manager.
    engine::Ref<DailyQuestManager> self(this);
    services->showRewardedVideoAds(
        "GetFreeStars",
        [self] {
            if (auto* manager = self.get()) manager->GiveGiftStars();
        },
        [] { Kestrova::log("Ad not available"); });
}

// Two cases count as owed: a chest that a routine has taken but not yet paid, and a chest the
// stars have reached that is not yet marked as rewarded.
bool DailyQuestManager::Owed(size_t i) const {
    const DailyQuestGifts& gift = dailyQuestGifts[i];
    return (i < paying_.size() && paying_[i] != kNotPaying) ||
           (!gift.rewarded && UserData::stars >= gift.starRequirement);
}

// One chest after another, 5 s each: the star lands, the panel opens, the chest pays, the panel
// closes. Several routines may run; a chest one of them has taken is left to it.
engine::Seq DailyQuestManager::GiveGiftsIfAvailable() {
    // Resizing keeps the marks set by routines already running and fills only new entries.
    paying_.resize(dailyQuestGifts.size(), kNotPaying);
    for (size_t i = 0; i < dailyQuestGifts.size(); ++i) {
        const DailyQuestGifts& gift = dailyQuestGifts[i];
        // A mark from an earlier cycle does not equal cycle_, so after a restart the chest can be
        // taken again even while its old payout is still waiting.
        if (UserData::stars < gift.starRequirement || gift.rewarded || paying_[i] == cycle_) continue;
        // Remembered across the waits, because GiveStars may restart the bar and advance cycle_
        // before the payment below.
        const int cycle = cycle_;
        paying_[i] = cycle;
        // With the default 1 s flight, the panel opens at 1 s, the sound and the payment come at 2
        // s, and this chest leaves the panel at 5 s.
        co_await engine::Wait(starAnimationDuration);
        ShowPayout(dailyQuestGifts[i]);
        Invoke("PlayFreePackSound", 1, [this] { PlayFreePackSound(); });
        co_await engine::Wait(1);
        PayChest(i, cycle == cycle_);
        co_await engine::Wait(3);
        HidePayout(dailyQuestGifts[i]);
    }
}

// One panel for every chest on show: it shows what they pay together and closes with the last.
void DailyQuestManager::ShowPayout(const DailyQuestGifts& gift) {
    ++payoutsShown_;
    payoutCoins_ += gift.coinsReward;
    payoutBoosters_ += gift.boosterReward;
    ShowPayoutTexts();
    Show(freePackScreen, true);
}

// Takes off exactly what ShowPayout added, so the two must be paired with the same gift. With
// chests of 100 and 50 coins on show, closing the first leaves the panel open at +50.
void DailyQuestManager::HidePayout(const DailyQuestGifts& gift) {
    payoutCoins_ -= gift.coinsReward;
    payoutBoosters_ -= gift.boosterReward;
    if (--payoutsShown_ > 0) return ShowPayoutTexts();
    ClearPayout();
}

void DailyQuestManager::ClearPayout() {
    payoutsShown_ = 0;
    payoutCoins_ = payoutBoosters_ = 0;
    Show(freePackScreen, false);
}

// A total of 0 hides its text, so a chest that gives only coins does not show "+0" for boosters.
void DailyQuestManager::ShowPayoutTexts() {
    SetText(chestCoinsText, Gain(payoutCoins_));
    SetText(chestBoosterText, Gain(payoutBoosters_));
    if (auto* text = chestCoinsText.get()) text->gameObject()->SetActive(payoutCoins_ > 0);
    if (auto* text = chestBoosterText.get()) text->gameObject()->SetActive(payoutBoosters_ > 0);
}

// Pays chest `i`. A chest taken before the bar started a new cycle still pays, but the new cycle's
// chest stays armed.
void DailyQuestManager::PayChest(size_t i, bool sameCycle) {
    DailyQuestGifts& gift = dailyQuestGifts[i];
    if (i < paying_.size()) paying_[i] = kNotPaying;
    auto& store = engine::SettingsStore::Current();
    UserData::coins += gift.coinsReward;
    store.SetInt(UserData::prefs_coins, UserData::coins);
    if (auto* menu = MainMenu::Instance.get()) menu->UpdateCoinsText();
    UserData::numberOfHelicopters += gift.boosterReward;
    store.SetInt(UserData::prefs_numberOfHelicopters, UserData::numberOfHelicopters);
    // The coins and helicopters are credited by now; what follows is the state of the current
    // cycle's chest, which an older payout must leave alone.
    if (!sameCycle) return;
    Show(gift.giftGameObject, false);
    gift.rewarded = true;
    // Aims the next star flight at the following chest and wraps at the end: of three chests,
    // paying index 2 gives (2 + 1) % 3 = 0. The list cannot be empty here, since chest i was taken
    // from it.
    currentGiftIndex = static_cast<int>((i + 1) % dailyQuestGifts.size());
}

void DailyQuestManager::SettleOwedChests() {
    for (size_t i = 0; i < dailyQuestGifts.size(); ++i)
        if (Owed(i)) PayChest(i, true);
}

void DailyQuestManager::UpdateStarsUI() {
    // The fill stops at full while the text may go beyond it: 55 stars of 50 fill the bar and read
    // "55/50". A totalStars of 0 or less shows a full bar and avoids dividing by zero.
    if (auto* fill = starsFill.get())
        fill->fillAmount =
            totalStars > 0 ? std::clamp(static_cast<float>(UserData::stars) / totalStars, 0.f, 1.f) : 1.f;
    SetText(starsText, std::to_string(UserData::stars) + "/" + std::to_string(totalStars));
}

void DailyQuestManager::StartStarAnimation(engine::GameObject* source) {
    Show(rewardStar, true);
    currentQuestStar = source;
    // Cleared so that an index outside the list does not leave the previous flight's target in
    // place; MoveStar then only lets the time run out.
    currentGiftIcon = nullptr;
    if (currentGiftIndex >= 0 && currentGiftIndex < static_cast<int>(dailyQuestGifts.size()))
        currentGiftIcon = dailyQuestGifts[currentGiftIndex].giftGameObject;
    canMoveStar = true;
}

// The star on the straight line from where it started to the chest, both where they are now.
void DailyQuestManager::MoveStar() {
    starElapsedTime += engine::Time::deltaTime;
    // The share of the flight completed: 0.25 s of a 1 s flight gives 0.25. A duration of 0
    // finishes on the first frame.
    const float t =
        starAnimationDuration > 0 ? std::clamp(starElapsedTime / starAnimationDuration, 0.f, 1.f) : 1.f;
    auto* star = RectOf(rewardStar);
    auto* from = RectOf(currentQuestStar);
    auto* to = RectOf(currentGiftIcon);
    if (star && from && to) {
        const engine::Vec2 a = from->CanvasRect().center(), b = to->CanvasRect().center();
        // Shifts the star by the gap between its wanted and present centres, so its anchor and
        // pivot need not match those of the two ends. From x 100 to 300 at t 0.5 the target is
        // 200; a star centred at 180 moves by +20.
        star->anchoredPosition += a + (b - a) * t - star->CanvasRect().center();
    }
    // The flight ends by time even if one of the rectangles is missing, so the star does not
    // remain on screen.
    if (t >= 1) {
        starElapsedTime = 0;
        canMoveStar = false;
        Show(rewardStar, false);
    }
}

void DailyQuestManager::ResetStars() {
    UserData::stars = 0;
    engine::SettingsStore::Current().SetInt(UserData::prefs_stars, 0);
    UpdateStarsUI();
}

void DailyQuestManager::ResetGifts() {
    // Advancing the cycle makes payouts still waiting see a different number, so they pay without
    // disarming the chests re-armed below.
    ++cycle_;
    for (DailyQuestGifts& gift : dailyQuestGifts) {
        Show(gift.giftGameObject, true);
        gift.rewarded = false;
    }
    currentGiftIndex = 0;
}

void DailyQuestManager::PlayFreePackSound() {
    if (auto* sound = SoundManager::Instance.get()) sound->PlayDailyRewardClaimSound();
}

void DailyQuestManager::StartCountdown() {
    // Init runs on each showing of the screen; without the stop, two routines would each take off
    // a second per second.
    StopSequence(countdown_);
    countdown_ = StartSequence(Countdown());
}

engine::Seq DailyQuestManager::Countdown() {
    do {
        co_await engine::Wait(1);
        // The floor keeps a fraction such as 0.5 from going negative. The loop body runs before
        // the test, so a countdown already at 0 still ticks once before ending.
        countdownTimeInSeconds = std::max(0.f, countdownTimeInSeconds - 1);
        UpdateTimerDisplay();
    } while (countdownTimeInSeconds > 0);
    engine::Log::Debug("Countdown has reached zero!");
}

void DailyQuestManager::UpdateTimerDisplay() {
    SetText(timerText, FormatCountdown(countdownTimeInSeconds));
}

std::string DailyQuestManager::FormatCountdown(float seconds) {
    // For 43980 s, 43980 / 3600 gives 12 hours and the remaining 780 / 60 gives 13 minutes: "12h
    // 13m". Seconds are dropped, so 59 reads "00h 00m". NaN fails the comparison and becomes 0 as
    // well.
    const long long t = seconds > 0 ? static_cast<long long>(seconds) : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%02lldh %02lldm", t / 3600, (t % 3600) / 60);
    return text;
}

// The claims are left out because they come from the settings store; paying_, cycle_ and the
// payout totals are run-time state and are left out too.
void DailyQuestManager::Fields(engine::FieldVisitor& v) {
    DescribeList("dailyQuestGifts", dailyQuestGifts, v);
    DescribeList("quests", quests, v);
    v.Field("questParent", questParent);
    v.Field("dailyQuestPrefab", dailyQuestPrefab);
    v.Field("starsText", starsText);
    v.Field("starsFill", starsFill);
    v.Field("challengeModeButtonsManager", challengeModeButtonsManager);
    v.Field("freePackScreen", freePackScreen);
    v.Field("rewardStar", rewardStar);
    v.Field("rewardedGiftButton", rewardedGiftButton);
    v.Field("rewardedAdsStars", rewardedAdsStars);
    v.Field("totalStars", totalStars);
    v.Field("starAnimationDuration", starAnimationDuration);
    v.Field("starElapsedTime", starElapsedTime);
    v.Field("canMoveStar", canMoveStar);
    v.Field("currentGiftIcon", currentGiftIcon);
    v.Field("currentGiftIndex", currentGiftIndex);
    v.Field("timerText", timerText);
    v.Field("countdownTimeInSeconds", countdownTimeInSeconds);
    v.Field("chestCoinsText", chestCoinsText);
    v.Field("chestBoosterText", chestBoosterText);
}

// Callers reach these by name, so changing a string breaks whatever refers to it.
void DailyQuestManager::Methods(engine::MethodVisitor& v) {
    v.Method("OnClickGetFreeStars", [this] { OnClickGetFreeStars(); });
    v.Method("GiveGiftStars", [this] { GiveGiftStars(); });
    v.Method("Init", [this] { Init(); });
}

void DailyQuestManager::StaticFields(engine::FieldVisitor& v) {
    v.Field("currentQuestStar", currentQuestStar);
}

// Statics outlive the component, so references to an earlier menu's objects have to be dropped
// here.
void DailyQuestManager::StaticReset() {
    Instance = nullptr;
    currentQuestStar = nullptr;
}

ENGINE_REGISTER_COMPONENT(DailyQuestManager);
static engine::StaticReset dailyQuestManagerReset("DailyQuestManager", &DailyQuestManager::StaticReset);

}  // namespace lotbreak
