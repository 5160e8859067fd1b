/*
 * Runs a local trophy league: a table of made-up opponents with the player's row among them, and a
 * countdown that survives restarts. Joining through OnClickContinueTrophy stores the start time
 * and opens the table; SetActiveLeagueScreen spawns the rows when they are due, Update holds the
 * list at the top, and SnapToPlayer then moves it to the player. LateUpdate counts the clock down
 * and saves it, and Start restores it through LoadRemainingTime. The instance outlives scene
 * changes, so OnSceneLoaded hides its screens, and menu and level objects are looked up at the
 * time of use.
 */
#include "game/events/TrophyLeagueManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/ScriptMethods.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/VerticalLayout.h"
#include "engine/World.h"
#include "game/events/RandomNameSelector.h"
#include "game/events/TrophyLeagueStart.h"
#include "game/events/TrophyLevelComplete.h"
#include "game/levelflow/GameUIController.h"
#include "game/menu/MainMenu.h"
#include "game/menu/ScrollContent.h"
#include "game/menu/UnlockManager.h"
#include "game/playerdata/RangeCheck.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {
namespace {
// The game's scenes in their build order; the manager compares scene indices.
const char* const kSceneOrder[] = {"Loading", "MainMenu", "Game"};

// Returns -1 for a name outside the list, which equals no valid scene index.
int SceneIndex(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(kSceneOrder)); ++i)
        if (name == kSceneOrder[i]) return i;
    return -1;
}

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* g = object.get()) g->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* t = text.get()) t->SetText(value);
}

}  // namespace

void TrophyLeagueManager::Awake() {
    // A later copy leaves here, so only the kept instance subscribes to scene loads.
    if (!engine::World::KeepFirst(Instance, this)) return;
    // Each opponent is a table row and a name from the pool.
    numOfPeople = RangeCheck::Clamp("TrophyLeagueManager: numOfPeople", numOfPeople, 0, 1000);
    engine::SceneManager::AddSceneLoaded(this, [this](const std::string&) { OnSceneLoaded(); });
}

void TrophyLeagueManager::OnDestroy() {
    // A discarded copy is destroyed too and must not clear the reference to the kept one.
    if (Instance == this) Instance = nullptr;
}

void TrophyLeagueManager::Start() {
    if (Instance.get() != this) return;  // a later copy, going away
    if (UserData::isTrophyOn) {
        // The total has to be set before loading, which subtracts the elapsed time from it.
        totalTimeInSeconds = kLeagueSeconds;
        LoadRemainingTime();
    }
    canUpdateLeagueUI = true;
}

void TrophyLeagueManager::Update() {
    // Until the move to the player begins, the list is pinned to its first row in every frame the
    // table is visible. SnapToPlayer ends this by raising the flag, and hiding the table lowers it
    // again.
    if (scrollAnimationStarted) return;
    auto* screen = trophyLeagueScreen.get();
    if (auto* first = firstElement.get(); first && screen && screen->activeInHierarchy()) SnapTo(first);
}

void TrophyLeagueManager::LateUpdate() {
    if (remainingTime <= 0) return;
    remainingTime -= engine::Time::deltaTime;
    // The save test below accepts a millionth of a second less than one, so rounding in the summed
    // frame times does not put a due save off by a frame.
    UpdateUI();
    // Stored when a whole second has passed (and when the clock stops), not in every frame: the
    // restore works from the start time, and 60 commits a second stalled the menu now and then.
    if (remainingTime <= 0 || std::abs(savedRemainingTime_ - remainingTime) >= 1 - 1e-6) SaveRemainingTime();
}

// Screens kept across scenes must not linger over the next one.
void TrophyLeagueManager::OnSceneLoaded() {
    Show(trophyLeagueScreen, false);
    Show(levelCompleteScreen, false);
    Show(backButton, false);
    // A snap still pending from the old scene would raise scrollAnimationStarted again after it is
    // lowered here.
    CancelInvoke("SnapToPlayer");
    scrollAnimationStarted = false;
}

bool TrophyLeagueManager::IsMainMenuScene() const {
    return SceneIndex(engine::SceneManager::activeSceneName()) == mainMenuSceneIndex;
}

void TrophyLeagueManager::SetActiveLeagueScreen(bool active) {
    // Only a table about to be seen is worth its 99 rows and 98 names.
    if (active && canUpdateLeagueUI) {
        // The rows are built once and kept: later showings reuse them until canUpdateLeagueUI is
        // set again, as Start and Reset do.
        SpawnPeople();
        canUpdateLeagueUI = false;
    }
    Show(trophyLeagueScreen, active);
    if (IsMainMenuScene()) {
        // Hiding leaves the back button as it is: the start screen, shown with the table hidden,
        // needs it as its way back.
        if (active) Show(backButton, true);
        if (auto* menu = MainMenu::Instance.get()) menu->SetSettingButton(!active);
        Show(levelCompleteScreen, false);
    } else {
        Show(backButton, false);
    }
    if (active) {
        Invoke("SnapToPlayer", 0.65, [this] { SnapToPlayer(); });
    } else {
        scrollAnimationStarted = false;
    }
}

void TrophyLeagueManager::ActivateLevelComplete(int coins, int trophy) {
    Show(levelCompleteScreen, true);
    // The counting animations only show the figures; the level screen has paid the reward already.
    if (auto* a = leagueCoinsAnimation.get()) a->Play("Count");
    if (auto* a = leagueTrophyAnimation.get()) a->Play("Count");
    if (auto* screen = levelCompleteScreen.get())
        if (auto* overlay = screen->GetComponent<TrophyLevelComplete>()) {
            SetText(overlay->coinsText, std::to_string(coins));
            SetText(overlay->trophyText, std::to_string(trophy));
        }
}

void TrophyLeagueManager::SetActiveStartTrophyScreen(bool active) {
    if (auto* start = TrophyLeagueStart::instance.get()) start->SetActiveTrophyStart(active);
    Show(backButton, active);
}

void TrophyLeagueManager::OnClickContinueTrophy() {
    // Start restores the clock only when this flag is on, so it is stored along with the act of
    // joining.
    UserData::isTrophyOn = true;
    engine::SettingsStore::Current().SetInt(UserData::prefs_isTrophyOn, 1);
    StartLeagueClock();
    if (auto* start = TrophyLeagueStart::instance.get()) start->SetActiveTrophyStart(false);
    SetActiveLeagueScreen(true);
}

// The clock starts when the player joins; joining again (the start screen shows on every visit at
// its level) leaves a running or finished league alone.
void TrophyLeagueManager::StartLeagueClock() {
    auto& store = engine::SettingsStore::Current();
    // The stored start time doubles as the mark of a joined league. SaveRemainingTime below
    // creates it, which is why startTime must be set before that call.
    if (store.HasKey(kStartTimeKey)) return;
    totalTimeInSeconds = kLeagueSeconds;
    remainingTime = totalTimeInSeconds;
    startTime = engine::Clock::LocalNow();
    UpdateUI();
    SaveRemainingTime();
}

void TrophyLeagueManager::OnClickBackButton() {
    SetActiveLeagueScreen(false);
    Show(backButton, false);
    if (auto* start = TrophyLeagueStart::instance.get()) start->SetActiveTrophyStart(false);
    if (auto* menu = MainMenu::Instance.get()) menu->TurnOnMainMenu();
    if (auto* unlocks = UnlockManager::Instance.get()) unlocks->TurnOffLockedImage();
}

void TrophyLeagueManager::OnClickContinueButton() {
    if (IsMainMenuScene()) {
        OnClickBackButton();
        return;
    }
    SetActiveLeagueScreen(false);
    Show(levelCompleteScreen, false);
    if (auto* ui = GameUIController::Instance.get()) ui->NextLevelWithAnimation();
}

std::vector<int> TrophyLeagueManager::GenerateNumberArray(int startNumber, int endNumber,
                                                          bool isTrophies) const {
    const int n = std::max(0, numOfPeople);
    std::vector<int> values(n);
    // Steps are whole numbers: 99 rows from 1130 down to 0 give 1130 / 98 = 11, so the last row
    // holds 1130 - 98 * 11 = 52, not 0. From 5 to 1 the step is 0 and all 99 rows hold 5. A single
    // row gets startNumber, which avoids a division by zero.
    const int step = n > 1 ? std::max(0, (startNumber - endNumber) / (n - 1)) : 0;
    for (int k = 0; k < n; ++k) values[k] = startNumber - k * step;
    // A player below the last count pulls that count down to their own, for example from 52 to 30.
    // SpawnPeople can therefore place the player in any table that has rows.
    if (isTrophies && n > 0 && UserData::userTrophies < values.back()) values.back() = UserData::userTrophies;
    return values;
}

void TrophyLeagueManager::SpawnPeople() {
    auto* parent = content.get();
    if (!parent) {
        engine::Log::Error("TrophyLeagueManager: no content for the league rows");
        return;
    }
    for (engine::Transform* child : parent->transform()->children()) {
        child->gameObject()->SetActive(false);
        engine::World::Destroy(child->gameObject());
    }
    // Both refer to rows just destroyed, and playerElement must be empty for the loop below to
    // pick a new player row.
    playerElement = nullptr;
    firstElement = nullptr;
    const std::vector<int> trophies = GenerateNumberArray(1130, 0, true);
    const std::vector<int> coins = GenerateNumberArray(1000, 100, false);
    const std::vector<int> helicopters = GenerateNumberArray(5, 1, false);
    const int player = UserData::userTrophies;
    for (int i = 0; i < static_cast<int>(trophies.size()); ++i) {
        engine::GameObject* copy = engine::World::Instantiate(leagueElementPrefab, parent->transform());
        auto* row = copy ? copy->GetComponent<LeagueElement>() : nullptr;
        if (!row) {
            engine::Log::Error("TrophyLeagueManager: prefab \"" + leagueElementPrefab.name +
                               "\" has no LeagueElement; the table stays incomplete");
            if (copy) engine::World::Destroy(copy);
            return;
        }
        copy->name = "LeagueElement_" + std::to_string(i + 1);
        engine::Log::Debug("Current Trophies: " + std::to_string(player));
        // Counts never rise down the table, so the first one the player reaches marks the player's
        // rank. With 99 rows and 1000 trophies that is index 12, whose count is 998: the player
        // appears 13th, showing 1000. Once playerElement is set, the rows below stay opponents.
        if (!playerElement && player >= trophies[i]) {
            // The player takes the row of the bot whose count is reached; the table keeps its size.
            playerElement = row;
            if (auto* bg = row->leagueBG.get()) bg->sprite = row->playerLeagueBG;
            SetText(row->nameText, "You");
            SetText(row->trophies, std::to_string(player));
        } else {
            SetText(row->nameText, RandomNameSelector::GetRandomUniqueName());
            SetText(row->trophies, std::to_string(trophies[i]));
        }
        SetText(row->position, std::to_string(i + 1));
        // Coins and helicopters follow the row's place, in the player's row too, and not the
        // player's own balance.
        SetText(row->coins, std::to_string(coins[i]));
        SetText(row->helicopter, std::to_string(helicopters[i]));
        if (i == 0) firstElement = row;
    }
}

void TrophyLeagueManager::SnapTo(LeagueElement* row) {
    auto* rect = contentRect.get();
    auto* target = row ? row->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !target) return;
    // The layout is rebuilt before the rectangles are read, so that freshly spawned rows are
    // measured in their final places.
    if (auto* layout = rect->GetComponent<engine::VerticalLayout>()) layout->Rebuild();
    // Both tops in canvas space; their difference is the content position that puts the row at the top.
    engine::Rect c = rect->LayoutRect();
    engine::Rect t = target->LayoutRect();
    // With the content's top at 800 and the row's top at 500, the content goes to Y 300.
    ScrollContent::SetY(rect, (c.y + c.height) - (t.y + t.height));
}

void TrophyLeagueManager::SnapToPlayer() {
    // Raised first so that Update stops pulling the list back to the first row.
    scrollAnimationStarted = true;
    SnapTo(playerElement.get());
}

std::string TrophyLeagueManager::FormatTime(double seconds) {
    const double s = std::max(0.0, seconds);
    // Whole days, then the whole hours of the rest; minutes are dropped. 90000 s reads "1d 1h",
    // and anything under an hour reads "0d 0h".
    const long long days = static_cast<long long>(s / 86400);
    const long long hours = static_cast<long long>(std::fmod(s, 86400.0) / 3600);
    return std::to_string(days) + "d " + std::to_string(hours) + "h";
}

void TrophyLeagueManager::UpdateUI() {
    timerString = FormatTime(remainingTime);
    SetText(timerText, timerString);
}

void TrophyLeagueManager::SetTotalTimeInSeconds(int days, int hours, int minutes, int seconds) {
    // Sets the total alone and leaves remainingTime as it is; StartLeagueClock puts kLeagueSeconds
    // back when a new league begins. One day and two hours give 86400 + 7200 = 93600.
    totalTimeInSeconds = static_cast<double>(days) * 86400 + hours * 3600 + minutes * 60 + seconds;
}

void TrophyLeagueManager::SaveRemainingTime() {
    savedRemainingTime_ = remainingTime;
    auto& store = engine::SettingsStore::Current();
    engine::SettingsStore::Batch batch(store);
    // Both keys are written on each save because LoadRemainingTime restores nothing unless it
    // finds the two of them.
    store.SetFloat(kRemainingTimeKey, static_cast<float>(remainingTime));
    store.SetString(kStartTimeKey, FormatStartTime(startTime));
    store.Save();
}

// The remaining time follows from the start time, so time already counted before the relaunch is
// not taken off twice; a clock set back never lengthens the league beyond what was stored.
void TrophyLeagueManager::LoadRemainingTime() {
    auto& store = engine::SettingsStore::Current();
    if (!store.HasKey(kRemainingTimeKey) || !store.HasKey(kStartTimeKey)) return;
    const std::string text = store.GetString(kStartTimeKey);
    double start = 0;
    if (!ParseStartTime(text, start)) {
        engine::Log::Error("TrophyLeagueManager: stored StartTime \"" + text +
                           "\" is not a \"yyyy-MM-dd HH:mm:ss\" time; the league clock does not run");
        return;
    }
    const double stored = store.GetFloat(kRemainingTimeKey, 0);
    const double elapsed = engine::Clock::LocalNow() - start;
    startTime = start;
    // The smaller bound wins: with a total of 100000 s, 40000 elapsed and 70000 stored, 60000
    // remain. If the clock was set back and elapsed is -5000, the total would allow 105000, but
    // the stored 70000 holds. Time spent with the game closed counts too, since elapsed comes from
    // the clock.
    remainingTime = std::max(0.0, std::min(stored, totalTimeInSeconds - elapsed));
    UpdateUI();
    // A league found over stays over, even when the device clock is later set back.
    if (remainingTime <= 0 && stored > 0) SaveRemainingTime();
}

std::string TrophyLeagueManager::FormatStartTime(double localSeconds) {
    engine::DateTime d = engine::Clock::ToDateTime(localSeconds);
    char buf[32];
    // Zero padding gives a four-digit year a fixed text of 19 characters, the length
    // ParseStartTime demands.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    return buf;
}

bool TrophyLeagueManager::ParseStartTime(const std::string& text, double& localSeconds) {
    if (text.size() != 19) return false;
    engine::DateTime d;
    char tail = 0;
    // Six conversions mean that the time was read and nothing followed it; a seventh would be a
    // stray character in tail.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                    &d.second, &tail) != 6)
        return false;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour > 23 || d.minute > 59 ||
        d.second > 59 || d.hour < 0 || d.minute < 0 || d.second < 0)
        return false;
    // localSeconds is written before the last test, so its value counts only when the result is
    // true.
    localSeconds = engine::Clock::FromDateTime(d);
    return FormatStartTime(localSeconds) == text;  // rejects dates such as 02-31
}

void TrophyLeagueManager::Fields(engine::FieldVisitor& v) {
    v.Field("leagueElementPrefab", leagueElementPrefab);
    v.Field("content", content);
    v.Field("contentRect", contentRect);
    v.Field("trophyLeagueScreen", trophyLeagueScreen);
    v.Field("backButton", backButton);
    v.Field("levelCompleteScreen", levelCompleteScreen);
    v.Field("leagueCoinsAnimation", leagueCoinsAnimation);
    v.Field("leagueTrophyAnimation", leagueTrophyAnimation);
    v.Field("numOfPeople", numOfPeople);
    v.Field("mainMenuSceneIndex", mainMenuSceneIndex);
    v.Field("scrollAnimationStarted", scrollAnimationStarted);
    v.Field("scrollRect", scrollRect);
    v.Field("playerElement", playerElement);
    v.Field("firstElement", firstElement);
    v.Field("smoothTime", smoothTime);
    v.Field("timerText", timerText);
    v.Field("countdownTimeInSeconds", countdownTimeInSeconds);
    v.Field("totalTimeInSeconds", totalTimeInSeconds);
    v.Field("remainingTime", remainingTime);
    v.Field("startTime", startTime);
}

void TrophyLeagueManager::Methods(engine::MethodVisitor& v) {
    v.Method("OnClickBackButton", [this] { OnClickBackButton(); });
    v.Method("OnClickContinueTrophy", [this] { OnClickContinueTrophy(); });
    v.Method("OnClickContinueButton", [this] { OnClickContinueButton(); });
}

void TrophyLeagueManager::StaticFields(engine::FieldVisitor& v) {
    v.Field("trophiesModifier", trophiesModifier);
    v.Field("timerString", timerString);
    v.Field("canUpdateLeagueUI", canUpdateLeagueUI);
}

void TrophyLeagueManager::Reset() {
    // Only the statics are put back here; the clock fields belong to the instance and are left
    // alone.
    Instance = nullptr;
    trophiesModifier = 10;
    timerString = "5d 6h";
    canUpdateLeagueUI = true;
}

ENGINE_REGISTER_COMPONENT(TrophyLeagueManager);
static engine::StaticReset trophyLeagueManagerReset("TrophyLeagueManager", &TrophyLeagueManager::Reset);
// No caller in the game; scripts set the league clock with it.
static const engine::ScriptMethods trophyLeagueManagerMethods(
    "TrophyLeagueManager", [](engine::ScriptMethods::Table& t) {
        t.Add("SetTotalTimeInSeconds", &TrophyLeagueManager::SetTotalTimeInSeconds);
    });

}  // namespace lotbreak
