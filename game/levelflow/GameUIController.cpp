/*
 * Drives the screens around a level: badge, booster notes, settings, and the win, fail, revive and
 * skip flows. A win or a skip reward goes through CompleteLevel, which adds trophies at once and
 * starts a sequence that pays the coins, shows the success screen and leads on to the league
 * overlay, a gift screen or the menu. The flags levelCompleted_ and leavingLevel_ latch that path,
 * and the revive, restart and home buttons refuse once either is set. Coins and trophies live in
 * UserData and are copied to the settings store when they change here, while Vehicle::canTakeInput
 * gates taps on the board.
 */
#include "game/levelflow/GameUIController.h"

#include <algorithm>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/RectTransform.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/board/CoinAnimation.h"
#include "game/board/GameManager.h"
#include "game/board/Pedestrian.h"
#include "game/board/TrafficSignal.h"
#include "game/board/Vehicle.h"
#include "game/events/LevelRaceProgress.h"
#include "game/events/TrophyLeagueManager.h"
#include "game/levelflow/DialogueManager.h"
#include "game/levelflow/LevelSequenceManager.h"
#include "game/levelflow/SoundManager.h"
#include "game/menu/LevelButtonsManager.h"
#include "game/playerdata/UserData.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"

namespace lotbreak {
namespace {
// Given on every revive, whatever caused the failure.
constexpr int kMovesAfterRevive = 5;

int TrophiesPerLevel() {
    return TrophyLeagueManager::trophiesModifier;
}

// The league screen can take over the end of a completion only when it is there to lead on.
bool LeagueScreenAvailable() {
    return TrophyLeagueManager::Instance.get() != nullptr;
}

// Writes through the current store; while CompleteLevel holds its batch open, such writes join
// that commit.
void StoreInt(const std::string& key, int value) {
    engine::SettingsStore::Current().SetInt(key, value);
}
}  // namespace

// Both values are shared and outlast a scene, so a level left with time stopped or taps blocked
// would hand that state to the next one without this reset.
void GameUIController::Awake() {
    engine::Time::timeScale = 1;
    Vehicle::canTakeInput = true;
    if (!Instance) Instance = this;
}

void GameUIController::Start() {
    StartSequence(ShowSkipLevelLater());
    // Exactly one of the two boss reward objects is switched on, depending on whether this level
    // belongs to the league.
    bool league = LevelSequenceManager::IsInTrophyLeagueSequence(LevelNumber());
    Show(trophyReward_BossLevel, league);
    Show(NotrophyReward_BossLevel, !league);
    // Index 0 is the first level; on the others the text is left as the scene has it.
    if (UserData::currentLevelIndex == 0) Show(firstLevelText, true);
    LogEvent("Level_Start_Level_" + std::to_string(LevelNumber()));
}

void GameUIController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

long long GameUIController::LevelNumber() {
    return UserData::LevelNumber();
}

// A missing object is skipped, so a scene can leave out any of these screens without the flows
// breaking.
void GameUIController::Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* g = object.get()) g->SetActive(active);
}

void GameUIController::LogEvent(const std::string& name) {
    FirebaseManager::Instance->logEvent(name);
}

void GameUIController::PlayButtonSound() {
    if (auto* sound = SoundManager::Instance.get()) sound->PlayButtonSound();
}

void GameUIController::ShowMessage(const std::string& message) {
    if (auto* dialogue = DialogueManager::Instance.get()) dialogue->ShowDialogueBox(message);
}

// ---- Level badge ----

void GameUIController::ShowLevelNumber(long long number) {
    if (auto* text = levelNumberText.get()) text->SetText("Level " + std::to_string(number));
}

// Switches the badge to its moves layout: another sprite, the count made visible, and the level
// text refitted to size 26 at (0, -20). Each part is skipped on its own if unset. The number
// itself comes from SetMovesCountText.
void GameUIController::SetNumberOfMovesPanel() {
    if (auto* image = levelNumberImage.get()) image->sprite = numOfMovesPanel;
    if (auto* moves = movesCountText.get()) moves->gameObject()->SetActive(true);
    if (auto* text = levelNumberText.get()) {
        text->fontSize = 26;
        if (auto* rect = text->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {0, -20};
    }
}

void GameUIController::TurnOffLevelNumberImage() {
    if (auto* image = levelNumberImage.get()) image->gameObject()->SetActive(false);
}

void GameUIController::SetMovesCountText(int movesCount) {
    if (auto* moves = movesCountText.get()) moves->SetText("moves: " + std::to_string(movesCount));
}

// ---- Completion ----

int GameUIController::LevelReward() const {
    // One coin per vehicle in the level's total, plus the boss extra: with 12 vehicles and an
    // extra of 10, a boss level pays 22.
    int reward = GameManager::currentTotalVehicles;
    if (LevelSequenceManager::IsInBossSequence(LevelNumber())) reward += extraRewardOnBossLevel;
    return reward;
}

void GameUIController::CompleteLevel() {
    // Once per attempt: a skip reward arriving after the last car left must not pay twice.
    if (levelCompleted_) return;
    // Set before anything is paid, so a second call returns above, and from here on
    // ShowFailedScreen and the revive, restart and home buttons refuse.
    levelCompleted_ = true;
    // The level's rewards and counters go to the store in one commit.
    engine::SettingsStore::Batch batch(engine::SettingsStore::Current());
    const long long n = LevelNumber();
    LogEvent("Level_Complete_Level_" + std::to_string(n));

    // The boss extra goes in before the doubling and is doubled with the rest: a base of 10 and an
    // extra of 5 become 30 while the multiplier is on.
    currentTrophyReward = TrophiesPerLevel();
    if (LevelSequenceManager::IsInBossSequence(n)) currentTrophyReward += extraTrophiesOnBossLevel;
    if (UserData::isTrophyMultiplierOn) currentTrophyReward *= 2;
    // Trophies are paid on league levels except those of the panel sequence. The amount above is
    // worked out either way, so currentTrophyReward alone does not show that anything was paid.
    if (LevelSequenceManager::IsInTrophyLeagueSequence(n) &&
        !LevelSequenceManager::IsInTrophyLeaguePanelSequence(n)) {
        UserData::userTrophies += currentTrophyReward;
        StoreInt(UserData::prefs_usertrophies, UserData::userTrophies);
        TrophyLeagueManager::canUpdateLeagueUI = true;
        engine::Log::Debug("Trophies ADDED: " + std::to_string(UserData::userTrophies));
    }
    if (UserData::isLevelRaceInProgress) {
        if (auto* race = LevelRaceProgress::Instance.get()) race->AddLevel(-1);
    }

    // The list holds pointers to the members, so no reference is copied, and Show skips those that
    // are unset.
    for (auto* control : {&settingsButton, &helicopterButton, &dailyQuestButton, &hintButton,
                          &skipLevelButton, &firstLevelText})
        Show(*control, false);
    // ShowSkipLevelLater may still be waiting; without this, a quick win would be followed by the
    // skip button coming back over the success screen.
    canShowSkipLevel = false;
    // The board takes no further part: cars left behind by a skip cannot be tapped any more.
    Vehicle::canTakeInput = false;
    StartSequence(CompletionSequence());
}

engine::Seq GameUIController::CompletionSequence() {
    // Level number and pay are both taken before the first wait, so they stay those of the level
    // just won even if shared state changes while the sequence runs.
    const long long n = LevelNumber();
    const int reward = LevelReward();
    // Boss wins count towards the daily quests only while those are on. The counter is raised in
    // memory and not stored here.
    if (LevelSequenceManager::IsInBossSequence(n) && LevelSequenceManager::IsInDailyQuestSequence())
        UserData::quest_numOfbossLevelsDone += 1;
    co_await engine::Wait(levelCompleteScreenDelay);

    if (auto* effect = confetti.get()) effect->Play();
    // The reward is not in this balance yet. When the coins are added directly below, AddCoins
    // stores the new balance after each one.
    StoreInt(UserData::prefs_coins, UserData::coins);
    ShowCoinBalance();  // the bar shows the balance from the start, not a placeholder until a coin lands
    Show(levelCompleteScreen, true);
    if (auto* text = successCoinsText.get()) text->SetText(std::to_string(GameManager::currentTotalVehicles));
    // Looks for the coin animation inside the success screen first, then for the registered one.
    // With neither, the loop adds the coins directly, so the reward does not depend on the
    // visuals: a reward of 12 calls AddCoins twelve times.
    CoinAnimation* coins = nullptr;
    if (auto* screen = levelCompleteScreen.get()) coins = screen->GetComponentInChildren<CoinAnimation>();
    if (!coins) coins = CoinAnimation::instance.get();
    if (coins)
        coins->StartRewardAnimation(reward);
    else
        for (int i = 0; i < reward; ++i) AddCoins();

    // The same test that paid the trophies, plus a manager to show them. This branch does not call
    // NextLevelWithAnimation, so without a manager the ordinary ending below has to run, or the
    // player would be left on the success screen.
    if (LevelSequenceManager::IsInTrophyLeagueSequence(n) &&
        !LevelSequenceManager::IsInTrophyLeaguePanelSequence(n) && LeagueScreenAvailable()) {
        Show(successCoinsBar, true);
        if (auto* league = TrophyLeagueManager::Instance.get()) {
            league->SetActiveLeagueScreen(true);
            // These are the full amounts: the coins include the boss extra, and the trophies
            // include any doubling.
            league->ActivateLevelComplete(reward, currentTrophyReward);
        }
        ShowLevelCompleteAds();
        co_await ConfettiBursts();
        ShowLevelCompleteAds();
        co_return;  // the league screen's continue button leads on
    }

    // The elements appear one delay apart: the bar after one, the heading and sounds after two,
    // the coin text after three. With a delay of 0.5 s that is at 0.5, 1 and 1.5 s.
    co_await engine::Wait(successElementsDelay);
    Show(successCoinsBar, true);
    co_await engine::Wait(successElementsDelay);
    Show(successHeading, true);
    if (auto* sound = SoundManager::Instance.get()) {
        sound->PlayLevelCompleteSound();
        sound->PlayMultipleCoinCollectSound();
    }
    co_await engine::Wait(successElementsDelay);
    Show(successCoinsIconWithText, true);
    ShowLevelCompleteAds();
    co_await ConfettiBursts();
    NextLevelWithAnimation();
}

// The wait comes before each burst, so copies appear 1, 2 and 3 s in, and the sequence awaiting
// this one goes on right after the third.
engine::Seq GameUIController::ConfettiBursts() {
    for (int i = 0; i < 3; ++i) {
        co_await engine::Wait(1);
        PlayConfettiCopy();
    }
}

void GameUIController::PlayConfettiCopy() {
    auto* effect = confetti.get();
    if (!effect) return;
    // A copy is played instead of the original, so a burst still in the air is not cut short by
    // the next one.
    engine::GameObject* copy =
        engine::World::InstantiateNumbered(effect->gameObject(), effect->transform()->parent());
    if (auto* burst = copy->GetComponent<engine::ParticleEffect>()) {
        burst->Play();
        // Removed after the effect's own duration; otherwise each win would leave three spent
        // objects in the scene.
        engine::World::Destroy(copy, burst->duration);
    }
}

void GameUIController::ShowLevelCompleteAds() {
    if (!LevelSequenceManager::IsInLevelCompleteAdSequence(LevelNumber())) return;
    engine::Log::Debug("Showing Level Complete Ad");
    // The event is logged from the service's callback, not at the moment of asking.
    if (auto* services = Kestrova::Instance.get())
        services->ShowInterestitial("LevelComplete", [] { LogEvent("Level_Complete_Ad_Shown"); });
}

// Pays a single coin and stores the balance straight away, so leaving halfway through a reward
// keeps the coins already added.
void GameUIController::AddCoins() {
    UserData::coins += 1;
    ShowCoinBalance();
    StoreInt(UserData::prefs_coins, UserData::coins);
}

void GameUIController::ShowCoinBalance() {
    if (auto* text = successCoinsBarText.get()) text->SetText(std::to_string(UserData::coins));
}

void GameUIController::NextLevelWithAnimation() {
    // Both the completion sequence and the boss skip button lead here; the latch lets the first
    // call through, so the next scene is not loaded twice.
    if (leavingLevel_) return;
    leavingLevel_ = true;
    StartSequence(NextLevelSequence());
}

engine::Seq GameUIController::NextLevelSequence() {
    // Only a gift screen that is there leads on to the menu; without one go to the menu directly.
    bool gift = LevelSequenceManager::IsInGiftSequence(LevelNumber()) && giftScreen.get() != nullptr;
    // The gift path loads no scene at this point, so it needs no loading cover.
    if (!gift) Show(loadingScreen, true);
    co_await engine::Wait(1);
    if (gift)
        ShowGiftScreen();
    else
        engine::SceneManager::LoadSceneAsync("MainMenu");
    // Set for the gift and the direct exit alike, since both lead to the menu. Challenge levels
    // leave it untouched.
    if (!UserData::isChallengeLevel) LevelButtonsManager::playCompletedAnimation = true;
}

void GameUIController::ShowGiftScreen() {
    Show(giftScreen, true);
    LogEvent("Gift_Screen_Shown");
}

// ---- Failure and revive ----

void GameUIController::ShowFailedScreen(bool isPedestrian, bool isCollisions, bool isNumOfMoves) {
    // A completed level cannot fail any more (a car still driving when the board was won).
    if (levelCompleted_) return;
    Show(failedScreen, true);
    // Each picture gets its own state on every call, so one left from an earlier failure is
    // switched off again.
    Show(failedScreen_PedestrianImage, isPedestrian);
    Show(failedScreen_collisionsImage, isCollisions);
    Show(failedScreen_numOfMovesImage, isNumOfMoves);
    if (auto* price = revivePriceText.get()) {
        price->SetText(std::to_string(coinsForRevive));
        // With exactly the price in hand the normal colour is used, matching
        // OnClickReviveWithCoins, which refuses only below it.
        price->color = UserData::coins < coinsForRevive ? revivePriceShortColor : revivePriceColor;
    }
    LogEvent("Level_Fail_Level_" + std::to_string(LevelNumber()));
}

// Sets the level going again: time, taps, and every walker and car on the board. It is not told
// which of them caused the failure, so it releases them all.
void GameUIController::HideFailedScreen() {
    engine::Time::timeScale = 1;
    Vehicle::canTakeInput = true;
    for (engine::GameObject* g : engine::World::Objects()) {
        if (g->isDestroyed()) continue;
        if (auto* walker = g->GetComponent<Pedestrian>()) walker->canMove = true;
        if (auto* car = g->GetComponent<Vehicle>()) car->movementRestriction = false;
    }
    Show(failedScreen, false);
}

// The common end of the coin and the ad revive. It neither charges nor logs, so a caller must take
// the price beforehand. The game manager and the screen are handled separately, and a missing one
// is skipped.
void GameUIController::Revive() {
    if (auto* gm = GameManager::Instance.get()) gm->SetNumberOfMoves(kMovesAfterRevive);
    if (auto* ui = Instance.get()) ui->HideFailedScreen();
}

// The failed screen can still be up when the last tap spent the last move and also cleared the board;
// once the level is won (or being left) its buttons must not take coins, restart or revive.
bool GameUIController::LevelWonOrLeaving() const {
    return levelCompleted_ || leavingLevel_;
}

void GameUIController::OnClickReviveWithCoins() {
    if (LevelWonOrLeaving()) return;
    // Nothing is taken and the failed screen stays up, so the ad revive and the restart remain
    // open to the player.
    if (UserData::coins < coinsForRevive) {
        LogEvent("Revived_Clicked_Not_Enough_Coins_Shown");
        ShowMessage("Coins Not Enough");
        return;
    }
    // Charged and stored before the revive, so leaving right afterwards cannot keep both the coins
    // and the second chance.
    UserData::coins -= coinsForRevive;
    StoreInt(UserData::prefs_coins, UserData::coins);
    Revive();
    LogEvent("Revived_With_Coins");
}

void GameUIController::OnClickReviveWithAd() {
    if (LevelWonOrLeaving()) return;
    auto* services = Kestrova::Instance.get();
    if (!services) return;
    // The video may end after this controller is gone or after the level is won; the Ref covers
    // the first case and the check in ReviveWithAd the second.
    engine::Ref<GameUIController> self(this);
    services->showRewardedVideoAds(
        "ReviveAd",
        [self] {
            if (auto* ui = self.get()) ui->ReviveWithAd();
        },
        [] { ShowMessage("Reward not available"); });
}

void GameUIController::ReviveWithAd() {
    if (LevelWonOrLeaving()) return;
    Revive();
    LogEvent("Revived_With_Ad");
}

// Loads the Game scene afresh. The new controller's Awake restores time and input, and its latches
// start out anew.
void GameUIController::RestartLevel() {
    if (LevelWonOrLeaving()) return;
    PlayButtonSound();
    engine::SceneManager::LoadScene("Game");
}

// ---- Skip and boss levels ----

engine::Seq GameUIController::ShowSkipLevelLater() {
    co_await engine::Wait(timeToShowSkipLevel);
    // Checked after the wait, because the level may have been won meanwhile. The first level is
    // not offered a skip at all.
    if (canShowSkipLevel && UserData::currentLevelIndex != 0) Show(skipLevelButton, true);
}

void GameUIController::OnClickSkipLevel() {
    LogEvent("OnClick_SkipLevel");
    auto* services = Kestrova::Instance.get();
    if (!services) return;
    engine::Ref<GameUIController> self(this);
    services->showRewardedVideoAds(
        "SkipLevel",
        [self] {
            if (auto* ui = self.get()) ui->CompleteLevelReward();
        },
        [] { ShowMessage("Reward not available"); });
}

// A skip counts as an ordinary completion, with the same coins, trophies and following screens. If
// the last car left while the video played, CompleteLevel returns at once and only the event is
// logged.
void GameUIController::CompleteLevelReward() {
    LogEvent("Reward_Skip_Level");
    CompleteLevel();
}

void GameUIController::ShowBossLevelScreen() {
    LogEvent("Boss_Level_Screen_Shown");
    Show(bossLevelScreen, true);
}

void GameUIController::HideBossLevelScreen() {
    Show(bossLevelScreen, false);
}

void GameUIController::OnClick_BossLevelPlay() {
    auto* services = Kestrova::Instance.get();
    if (!services) return;
    engine::Ref<GameUIController> self(this);
    services->showRewardedVideoAds(
        "BossLevelPlay",
        [self] {
            if (auto* ui = self.get()) ui->BossLevelPlayReward();
        },
        [] { ShowMessage("Reward not available"); });
}

// Runs only on the reward callback, so the offer stays up until the video has been earned; then it
// closes and the board takes taps.
void GameUIController::BossLevelPlayReward() {
    HideBossLevelScreen();
    Vehicle::canTakeInput = true;
    LogEvent("Boss_Level_Play_Rewarded_Ad");
}

// Leaves by the usual exit, gift screen included, whether or not an ad service is there.
// CompleteLevel is not called, so no coins or trophies are paid.
void GameUIController::OnClick_BossLevelSkip() {
    if (auto* services = Kestrova::Instance.get())
        services->ShowInterestitial("BossLevelSkip", [] { LogEvent("Boss_Level_Skip_AD"); });
    NextLevelWithAnimation();
    LogEvent("Boss_Level_Skipped");
}

// ---- Settings and home ----

void GameUIController::OnClickSettingsButton() {
    PlayButtonSound();
    // Refreshed before the panel appears, as either setting may have changed since the sprites
    // were last chosen.
    SetupSettingsButtons();
    // CloseSettingsScreen gives input back; closing the panel by another route would leave the
    // board deaf to taps.
    Vehicle::canTakeInput = false;
    Show(settingsScreen, true);
    LogEvent("OnClick_Settings_Game_Scene");
}

// Picks the sprites from UserData as it stands, so the toggles must change the setting before they
// call this.
void GameUIController::SetupSettingsButtons() {
    if (auto* image = soundButtonImage.get())
        image->sprite = UserData::isSound ? soundOnSprite : soundOffSprite;
    if (auto* image = vibrationButtonImage.get())
        image->sprite = UserData::isVibrate ? vibrationOnSprite : vibrationOffSprite;
}

void GameUIController::CloseSettingsScreen() {
    PlayButtonSound();
    Vehicle::canTakeInput = true;
    Show(settingsScreen, false);
    LogEvent("Closed_Settings_Game_Scene");
}

void GameUIController::OnClickSoundButton() {
    PlayButtonSound();  // before the switch, so it sounds only when sound goes off
    UserData::isSound = !UserData::isSound;
    // Kept as 1 or 0, since the helper stores integers.
    StoreInt(UserData::prefs_isSound, UserData::isSound ? 1 : 0);
    SetupSettingsButtons();
    LogEvent(UserData::isSound ? "OnClick_SoundOn_Game_Scene" : "OnClick_SoundOff_Game_Scene");
}

void GameUIController::OnClickVibrationButton() {
    PlayButtonSound();
    UserData::isVibrate = !UserData::isVibrate;
    StoreInt(UserData::prefs_isVibrate, UserData::isVibrate ? 1 : 0);
    SetupSettingsButtons();
    LogEvent(UserData::isVibrate ? "OnClick_VibrationOn_Game_Scene" : "OnClick_VibrationOff_Game_Scene");
}

void GameUIController::OnClickHomeButton() {
    // Once the level is won (or being left) the flow leads on by itself; leaving now would lose
    // the reward still to be paid and the level map's advance.
    if (LevelWonOrLeaving()) return;
    PlayButtonSound();
    if (auto* services = Kestrova::Instance.get())
        services->ShowInterestitial("Home", [] { LogEvent("Home_Game_Scene_Interstitial_Shown"); });
    // Requested whether or not an ad service exists, so the button still leads home without one.
    engine::SceneManager::LoadScene("MainMenu");
    LogEvent("OnClick_Home_Game_Scene");
}

// ---- Booster panels ----

void GameUIController::HintInfoSetActive(bool activate) {
    // Placed before it becomes visible, so it does not jump, and anew each time, because the cars
    // may have moved since. Hiding needs no placing.
    if (activate) PlaceClearOfCars(hintInfo.get());
    Show(hintInfo, activate);
}

void GameUIController::HelicopterInfoSetActive(bool activate) {
    if (activate) PlaceClearOfCars(helicopterInfo.get());
    Show(helicopterInfo, activate);
}

namespace {
// The canvas rectangle covering the ground points `a` and `b` widened by `pad` world units.
engine::Rect ScreenBox(const engine::Camera& camera, engine::Vec3 a, engine::Vec3 b, float pad) {
    // The bounds start inside out, so the first corner replaces all four values.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // The corners of the padded span, all at the height of `a`. With a at (0, 0, 0), b at (4, 0,
    // 0) and a pad of 0.5, x runs from -0.5 to 4.5 and z from -0.5 to 0.5.
    const engine::Vec3 corners[4] = {{std::min(a.x, b.x) - pad, a.y, std::min(a.z, b.z) - pad},
                                     {std::max(a.x, b.x) + pad, a.y, std::min(a.z, b.z) - pad},
                                     {std::min(a.x, b.x) - pad, a.y, std::max(a.z, b.z) + pad},
                                     {std::max(a.x, b.x) + pad, a.y, std::max(a.z, b.z) + pad}};
    // All four have to be projected: depending on how the camera is turned, any of them can be the
    // outermost on the canvas.
    for (const engine::Vec3& c : corners) {
        engine::Vec3 screen = camera.WorldToScreenPoint(c);
        engine::Vec2 p = engine::Canvas::ScreenToReference({screen.x, screen.y});
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return engine::Rect{x0, y0, x1 - x0, y1 - y0};
}

// What a note must leave in sight, in canvas units: the cars, the signals and the walkers' walks.
std::vector<engine::Rect> BoardThingsToKeepInSight() {
    std::vector<engine::Rect> out;
    const engine::Camera* camera = engine::Camera::main();
    // Without a camera nothing can be projected; the empty list then makes the first height count
    // as clear.
    if (!camera) return out;
    for (engine::GameObject* g : engine::World::Objects()) {
        if (g->isDestroyed() || !g->activeInHierarchy()) continue;
        if (auto* walker = g->GetComponent<Pedestrian>()) {
            // Built from the two waypoints and not the walker's present position, since the walker
            // will come along the rest of that line later.
            out.push_back(ScreenBox(*camera, walker->waypoint1, walker->waypoint2, 0.6f));
            continue;
        }
        auto* box = g->GetComponent<engine::BoxCollider>();
        if (!box || !(g->GetComponent<Vehicle>() || g->GetComponent<TrafficSignal>())) continue;
        // Takes the box's two opposite corners and the other two of its footprint, because a
        // turned box is not spanned by one diagonal. A 2 by 4 box turned by 45 degrees has one
        // diagonal spanning just 1.41 by 4.24 on the ground; with `c` and `d` the span is the full
        // 4.24 by 4.24.
        engine::Vec3 half = box->size * 0.5f;
        engine::Vec3 a = g->transform()->TransformPoint(box->center - half);
        engine::Vec3 b = g->transform()->TransformPoint(box->center + half);
        engine::Vec3 c = g->transform()->TransformPoint(box->center + engine::Vec3(half.x, 0, -half.z));
        engine::Vec3 d = g->transform()->TransformPoint(box->center + engine::Vec3(-half.x, 0, half.z));
        engine::Vec3 lo = glm::min(glm::min(a, b), glm::min(c, d)),
                     hi = glm::max(glm::max(a, b), glm::max(c, d));
        // ScreenBox takes its height from the first point, so the footprint is projected at the
        // box's lowest level. No padding is added here.
        out.push_back(ScreenBox(*camera, lo, hi, 0));
    }
    return out;
}

// Touching edges do not count, so a note may sit flush against a car.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}  // namespace

void GameUIController::PlaceClearOfCars(engine::GameObject* note) const {
    auto* rt = note ? note->GetComponent<engine::RectTransform>() : nullptr;
    // With no heights listed the note stays where the scene put it.
    if (!rt || boosterInfoHeights.empty()) return;
    const std::vector<engine::Rect> things = BoardThingsToKeepInSight();
    // Tried in the listed order, and the first clear height wins: if a car lies under the first
    // but nothing under the second, the note stays at the second. The height has to be applied
    // before CanvasRect can measure the note there.
    for (float y : boosterInfoHeights) {
        rt->anchoredPosition.y = y;
        engine::Rect r = rt->CanvasRect();
        if (std::none_of(things.begin(), things.end(), [&](const engine::Rect& t) { return Overlap(r, t); }))
            return;
    }
    // Nowhere clear: the last place, which content keeps for that.
}

// Copies the count at the moment of the call, so code that changes numberOfHints has to call this
// again to update the button.
void GameUIController::SetHintNumText() {
    if (auto* text = hintNumText.get()) text->SetText(std::to_string(UserData::numberOfHints));
}

void GameUIController::SetHelicopterNumText() {
    if (auto* text = helicopterNumText.get()) text->SetText(std::to_string(UserData::numberOfHelicopters));
}

// ---- Description ----

void GameUIController::Fields(engine::FieldVisitor& v) {
    v.Field("levelCompleteScreenDelay", levelCompleteScreenDelay);
    v.Field("successElementsDelay", successElementsDelay);
    v.Field("extraTrophiesOnBossLevel", extraTrophiesOnBossLevel);
    v.Field("extraRewardOnBossLevel", extraRewardOnBossLevel);
    v.Field("currentTrophyReward", currentTrophyReward);
    v.Field("levelCompleteScreen", levelCompleteScreen);
    v.Field("loadingScreen", loadingScreen);
    v.Field("successCoinsText", successCoinsText);
    v.Field("successCoinsBar", successCoinsBar);
    v.Field("successCoinsBarText", successCoinsBarText);
    v.Field("successHeading", successHeading);
    v.Field("successCoinsIconWithText", successCoinsIconWithText);
    v.Field("giftScreen", giftScreen);
    v.Field("confetti", confetti);
    v.Field("settingsButton", settingsButton);
    v.Field("helicopterButton", helicopterButton);
    v.Field("dailyQuestButton", dailyQuestButton);
    v.Field("hintButton", hintButton);
    v.Field("skipLevelButton", skipLevelButton);
    v.Field("firstLevelText", firstLevelText);
    v.Field("coinsForRevive", coinsForRevive);
    v.Field("timeToShowSkipLevel", timeToShowSkipLevel);
    v.Field("canShowSkipLevel", canShowSkipLevel);
    v.Field("failedScreen", failedScreen);
    v.Field("revivePriceText", revivePriceText);
    v.Field("revivePriceColor", revivePriceColor);
    v.Field("revivePriceShortColor", revivePriceShortColor);
    v.Field("failedScreen_PedestrianImage", failedScreen_PedestrianImage);
    v.Field("failedScreen_collisionsImage", failedScreen_collisionsImage);
    v.Field("failedScreen_numOfMovesImage", failedScreen_numOfMovesImage);
    v.Field("bossLevelScreen", bossLevelScreen);
    v.Field("trophyReward_BossLevel", trophyReward_BossLevel);
    v.Field("NotrophyReward_BossLevel", NotrophyReward_BossLevel);
    v.Field("levelNumberImage", levelNumberImage);
    v.Field("numOfMovesPanel", numOfMovesPanel);
    v.Field("levelNumberText", levelNumberText);
    v.Field("movesCountText", movesCountText);
    v.Field("settingsScreen", settingsScreen);
    v.Field("soundButtonImage", soundButtonImage);
    v.Field("vibrationButtonImage", vibrationButtonImage);
    v.Field("soundOnSprite", soundOnSprite);
    v.Field("soundOffSprite", soundOffSprite);
    v.Field("vibrationOnSprite", vibrationOnSprite);
    v.Field("vibrationOffSprite", vibrationOffSprite);
    v.Field("hintInfo", hintInfo);
    v.Field("boosterInfoHeights", boosterInfoHeights);
    v.Field("helicopterInfo", helicopterInfo);
    v.Field("hintNumText", hintNumText);
    v.Field("helicopterNumText", helicopterNumText);
}

// Makes the button handlers and a few flow steps callable by name. The handlers that run after a
// rewarded video, such as ReviveWithAd, are not among them; they are reached through the ad
// callbacks.
void GameUIController::Methods(engine::MethodVisitor& v) {
    v.Method("CompleteLevel", [this] { CompleteLevel(); });
    v.Method("AddCoins", [this] { AddCoins(); });
    v.Method("ShowLevelCompleteAds", [this] { ShowLevelCompleteAds(); });
    v.Method("NextLevelWithAnimation", [this] { NextLevelWithAnimation(); });
    v.Method("ShowGiftScreen", [this] { ShowGiftScreen(); });
    v.Method("HideFailedScreen", [this] { HideFailedScreen(); });
    v.Method("OnClickReviveWithCoins", [this] { OnClickReviveWithCoins(); });
    v.Method("OnClickReviveWithAd", [this] { OnClickReviveWithAd(); });
    v.Method("RestartLevel", [this] { RestartLevel(); });
    v.Method("OnClickSkipLevel", [this] { OnClickSkipLevel(); });
    v.Method("ShowBossLevelScreen", [this] { ShowBossLevelScreen(); });
    v.Method("HideBossLevelScreen", [this] { HideBossLevelScreen(); });
    v.Method("OnClick_BossLevelPlay", [this] { OnClick_BossLevelPlay(); });
    v.Method("OnClick_BossLevelSkip", [this] { OnClick_BossLevelSkip(); });
    v.Method("OnClickSettingsButton", [this] { OnClickSettingsButton(); });
    v.Method("CloseSettingsScreen", [this] { CloseSettingsScreen(); });
    v.Method("OnClickSoundButton", [this] { OnClickSoundButton(); });
    v.Method("OnClickVibrationButton", [this] { OnClickVibrationButton(); });
    v.Method("OnClickHomeButton", [this] { OnClickHomeButton(); });
}

void GameUIController::StaticReset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(GameUIController);
static engine::StaticReset gameUIControllerReset("GameUIController", &GameUIController::StaticReset);

}  // namespace lotbreak
