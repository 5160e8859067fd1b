/*
 * Runs the race on one kept instance. Start spawns the rows, StartLevelRace zeroes them and starts
 * the clock, and each minute of the clock credits levels to opponents through AddLevel, which also
 * takes the player's levels. AddLevel ends in UpdatePlayers, which derives text, bar, vehicle and
 * place from levelsPlayed, so that counter is what a change must go through. The end is only
 * signalled, by the static isRaceEnded; the end elements appear when EndLevelRace is called.
 */
#include "game/events/LevelRaceProgress.h"

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/ScriptMethods.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/events/RandomNameSelector.h"
#include "game/menu/MainMenu.h"
#include "game/menu/UnlockManager.h"
#include "game/playerdata/RangeCheck.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {
namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* g = object.get()) g->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* t = text.get()) t->SetText(value);
}

void SetRaceAlert(bool active) {
    if (auto* unlocks = UnlockManager::Instance.get()) unlocks->SetAlert(LockScreenType::LevelRace, active);
}
}  // namespace

void LevelRaceProgress::Awake() {
    // A later copy stops here, before it clamps its fields or subscribes to scene loads.
    if (!engine::World::KeepFirst(Instance, this)) return;
    // Racers are rows and names from the pool: a scene value of millions would draw for minutes.
    numOfPlayers = RangeCheck::Clamp("LevelRaceProgress: numOfPlayers", numOfPlayers, 1, 100);
    engine::SceneManager::AddSceneLoaded(this, [this](const std::string&) { OnSceneLoaded(); });
}

void LevelRaceProgress::OnDestroy() {
    // A later copy being destroyed must not clear the reference to the kept instance.
    if (Instance == this) Instance = nullptr;
}

// After a relaunch a race in progress begins again: no levels, new names, a full clock.
void LevelRaceProgress::Start() {
    if (Instance.get() != this) return;  // a later copy, going away
    // Rows come before the clock, because AddForOtherPlayers does nothing while racePlayers is
    // empty.
    SpawnPlayers();
    if (UserData::isLevelRaceInProgress && !isTimerStarted) StartClock();
}

// The kept race screen must not linger over the next scene; the race button shows it again.
void LevelRaceProgress::OnSceneLoaded() {
    // Uses Show and not SetActive, so a scene load leaves the menu's settings button and the rows
    // untouched.
    Show(levelRaceProgressScreen, false);
}

void LevelRaceProgress::SpawnPlayers() {
    auto* parent = content.get();
    if (!parent) {
        engine::Log::Error("LevelRaceProgress: no content for the racer rows");
        return;
    }
    racePlayers.clear();
    for (int i = 0; i < numOfPlayers; ++i) {
        engine::GameObject* copy = engine::World::Instantiate(racePlayerPrefab, parent->transform());
        auto* row = copy ? copy->GetComponent<RacePlayer>() : nullptr;
        // The first failed row ends the spawning. With fewer than five rows a playerIndex of 4 is
        // out of range, and AddLevel then logs an error in place of crediting the player.
        if (!row) {
            engine::Log::Error("LevelRaceProgress: prefab \"" + racePlayerPrefab.name +
                               "\" has no RacePlayer; the race has fewer rows");
            if (copy) engine::World::Destroy(copy);
            return;
        }
        copy->name = "RacePlayer_" + std::to_string(i + 1);
        // The index in racePlayers identifies the racer for playerIndex and AddLevel. Ranking
        // later moves the rows' sibling order and leaves this list alone.
        racePlayers.emplace_back(row);
        SetText(row->position, std::to_string(i + 1));
        const std::string name = RandomNameSelector::GetRandomUniqueName();
        SetText(row->nameText, i == playerIndex ? "You" : name);
        if (auto* bg = row->raceBG.get(); bg && i == playerIndex) bg->sprite = row->playerRaceBG;
        SetText(row->level, std::to_string(row->levelsPlayed) + "/" + std::to_string(totalLevels));
        if (auto* fill = row->raceProgressFill.get()) fill->fillAmount = 0;
        PlaceVehicle(*row, 0);
    }
}

void LevelRaceProgress::ResetPlayers() {
    // All counts are zeroed before the single refresh, because places come from comparing the
    // racers with each other.
    for (auto& ref : racePlayers)
        if (auto* racer = ref.get()) racer->levelsPlayed = 0;
    UpdatePlayers();
}

// Restarts on the rows already spawned, so the opponents keep their names. The finish marks must
// be emptied along with isRaceEnded: three marks left from the last race would end the new one at
// its first mark.
void LevelRaceProgress::StartLevelRace() {
    SetRaceAlert(false);
    ResetPlayers();
    isRaceEnded = false;
    raceEndButtons.clear();
    Show(raceStartElements, true);
    Show(raceEndElements, false);
    StartClock();
}

// One clock at a time: a second race stops the first one's clock.
void LevelRaceProgress::StartClock() {
    if (clock_) StopSequence(clock_);
    clock_ = StartSequence(StartCountdown());
}

engine::Seq LevelRaceProgress::StartCountdown() {
    isTimerStarted = true;
    int minutes = 59;
    int seconds = 59;
    SetText(timerText, FormatClock(minutes, seconds));
    co_await engine::Wait(1);
    for (;;) {
        // From 59m:00s the seconds fall to -1, the minute drops and the clock shows 58m:59s. Each
        // such step makes one draw for the opponents, 60 in a full run, the last of them when
        // 00m:00s runs out.
        if (--seconds < 0) {
            --minutes;
            seconds = 59;
            AddForOtherPlayers();
            // The limit is compared with the minutes left, not the minutes gone. A value of 30
            // first matches when minutes drops from 30 to 29, after 30 minutes; a value of 10
            // would match only after 50.
            if (raceEndInMinutes > static_cast<float>(minutes)) isRaceEnded = true;
        }
        if (minutes < 0) {
            engine::Log::Debug("Countdown complete!");
            co_return;
        }
        SetText(timerText, FormatClock(minutes, seconds));
        co_await engine::Wait(1);
    }
}

std::string LevelRaceProgress::FormatClock(int minutes, int seconds) {
    // Two digits are a minimum width, so 5 and 7 give "05m:07s"; 32 bytes hold even the longest
    // pair of ints.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02dm:%02ds", minutes, seconds);
    return buf;
}

// A draw that lands on the player's slot goes to the opponent in slot 0, so that opponent expects
// two levels a minute and each other one.
void LevelRaceProgress::AddForOtherPlayers() {
    const int count = static_cast<int>(racePlayers.size());
    if (count == 0) return;
    // The draws are independent, so one opponent can gain several levels in a minute while another
    // gains none.
    for (int i = 0; i < randomlyAddForNumOfPlayers; ++i) {
        int index = engine::Random::Range(0, count);
        if (index == playerIndex) index = 0;
        AddLevel(index);
    }
}

void LevelRaceProgress::AddLevel(int index) {
    if (index == -1) index = playerIndex;
    // The -1 alias is resolved first, so this check also covers a playerIndex outside the list.
    if (index < 0 || index >= static_cast<int>(racePlayers.size()) || !racePlayers[index]) {
        engine::Log::Error("LevelRaceProgress: no racer " + std::to_string(index) + " of " +
                           std::to_string(racePlayers.size()) + "; the level is not credited");
        return;
    }
    RacePlayer& racer = *racePlayers[index];
    ++racer.levelsPlayed;
    // Reaching the target makes no mark; every level credited beyond it makes one.
    if (racer.levelsPlayed > totalLevels) {
        // With a target of 30, a count of 31 is cut back to 30, so text and bar stop at full.
        // Marks carry no racer: three surplus credits to one racer set the flag just as three
        // racers with one each would.
        racer.levelsPlayed = totalLevels;
        raceEndButtons.push_back(1);
        if (raceEndButtons.size() > 2) isRaceEnded = true;
    }
    UpdatePlayers();
}

// Rewrites every row even when a single racer gained a level, since that gain can change the
// places of others.
void LevelRaceProgress::UpdatePlayers() {
    for (auto& ref : racePlayers) {
        auto* racer = ref.get();
        if (!racer) continue;
        SetText(racer->level, std::to_string(racer->levelsPlayed) + "/" + std::to_string(totalLevels));
        SetText(racer->position, std::to_string(UpdatePosition(racer) + 1));
        // A target of 0 or less leaves the bar empty and avoids a division by zero.
        const float fill = totalLevels > 0 ? static_cast<float>(racer->levelsPlayed) / totalLevels : 0.0f;
        if (auto* bar = racer->raceProgressFill.get()) bar->fillAmount = fill;
        PlaceVehicle(*racer, fill);
    }
}

// Along the bar's own rectangle, from its left edge to its right edge as the bar fills.
void LevelRaceProgress::PlaceVehicle(RacePlayer& racer, float fill) const {
    auto* bar = racer.raceProgressFill.get();
    auto* vehicle = racer.vehicleImage.get();
    if (!bar || !vehicle) return;
    auto* barRect = bar->GetComponent<engine::RectTransform>();
    if (!barRect) return;
    // The edges are measured from the bar's pivot. With width 200, pivot 0.5 and modifier 0.5 they
    // are -100 and 100, both shifted left by 0.5, so a fill of 0.25 puts the vehicle at -100.5 +
    // 200 * 0.25 = -50.5.
    const float width = barRect->size().x;
    const float xMin = -barRect->pivot.x * width;
    const float xMax = (1 - barRect->pivot.x) * width;
    const float m = vehiclePositionModifier;
    const float t = std::clamp(fill, 0.0f, 1.0f);
    vehicle->anchoredPosition.x = (xMin - m) + ((xMax - m) - (xMin - m)) * t;
}

// Most levels first; equal counts keep slot order, so the player (last slot) comes after opponents
// with the same count.
int LevelRaceProgress::UpdatePosition(RacePlayer* racer) {
    // Sorts a copy, so slot indices stay valid. Levels 3, 5, 3, 0, 5 in slots 0 to 4 give the
    // order 1, 4, 0, 2, 3: the player in slot 4 gets place 1, shown as 2.
    std::vector<RacePlayer*> order;
    for (auto& ref : racePlayers)
        if (auto* r = ref.get()) order.push_back(r);
    std::stable_sort(order.begin(), order.end(), [](const RacePlayer* a, const RacePlayer* b) {
        return a->levelsPlayed > b->levelsPlayed;
    });
    const auto found = std::find(order.begin(), order.end(), racer);
    // A racer that is not in the list reports place 0 and its row is not moved.
    if (found == order.end()) return 0;
    const int rows = static_cast<int>(order.size());
    const int place = std::clamp(static_cast<int>(found - order.begin()), 0, std::max(0, rows - 1));
    racer->transform()->SetSiblingIndex(place);
    return place;
}

void LevelRaceProgress::EndLevelRace() {
    // The alert raised here stays until StartLevelRace lowers it.
    SetRaceAlert(true);
    Show(raceStartElements, false);
    Show(raceEndElements, true);
}

void LevelRaceProgress::SetActive(bool active) {
    Show(levelRaceProgressScreen, active);
    if (auto* menu = MainMenu::Instance.get()) menu->SetSettingButton(!active);
    UpdatePlayers();
}

void LevelRaceProgress::OnClickContinueButton() {
    // Continue closes the race for good only while the end elements are on view; otherwise it acts
    // as the back button. The state is read before OnClickBackButton hides the screen, as a hidden
    // parent would make activeInHierarchy false.
    if (auto* end = raceEndElements.get(); end && end->activeInHierarchy()) {
        UserData::isLevelRaceInProgress = false;
        engine::SettingsStore::Current().SetInt(UserData::prefs_isLevelRaceInProgress, 0);
    }
    OnClickBackButton();
}

// Back to the hub as the menu's own back button leaves a panel: without the back button or a lock
// notice left over the main panel.
void LevelRaceProgress::OnClickBackButton() {
    SetActive(false);
    auto* menu = MainMenu::Instance.get();
    if (!menu) return;
    menu->TurnOnMainMenu();
    Show(menu->backButton, false);
    if (auto* unlocks = UnlockManager::Instance.get()) unlocks->TurnOffLockedImage();
}

void LevelRaceProgress::Fields(engine::FieldVisitor& v) {
    v.Field("timerText", timerText);
    v.Field("levelRaceProgressScreen", levelRaceProgressScreen);
    v.Field("racePlayerPrefab", racePlayerPrefab);
    v.Field("raceStartElements", raceStartElements);
    v.Field("raceEndElements", raceEndElements);
    v.Field("backButton", backButton);
    v.Field("content", content);
    v.Field("racePlayers", racePlayers);
    v.Field("playerIndex", playerIndex);
    v.Field("numOfPlayers", numOfPlayers);
    v.Field("totalLevels", totalLevels);
    v.Field("vehiclePositionModifier", vehiclePositionModifier);
    v.Field("randomlyAddForNumOfPlayers", randomlyAddForNumOfPlayers);
    v.Field("raceEndInMinutes", raceEndInMinutes);
    v.Field("raceEndButtons", raceEndButtons);
    // Listed with the settings, so a value of true set here keeps Start from starting the clock.
    v.Field("isTimerStarted", isTimerStarted);
}

void LevelRaceProgress::Methods(engine::MethodVisitor& v) {
    v.Method("OnClickContinueButton", [this] { OnClickContinueButton(); });
    v.Method("OnClickBackButton", [this] { OnClickBackButton(); });
}

void LevelRaceProgress::StaticFields(engine::FieldVisitor& v) {
    v.Field("isRaceEnded", isRaceEnded);
}

// Statics outlive the instance, so each one has to be put back by hand here.
void LevelRaceProgress::Reset() {
    Instance = nullptr;
    isRaceEnded = false;
}

ENGINE_REGISTER_COMPONENT(LevelRaceProgress);
// Callers by name depend on these strings, which do not follow a rename of the C++ methods.
static const engine::ScriptMethods levelRaceProgressMethods(
    "LevelRaceProgress", [](engine::ScriptMethods::Table& t) {
        t.Add("AddLevel", &LevelRaceProgress::AddLevel);
        t.Add("AddForOtherPlayers", &LevelRaceProgress::AddForOtherPlayers);
        t.Add("StartLevelRace", &LevelRaceProgress::StartLevelRace);
        t.Add("EndLevelRace", &LevelRaceProgress::EndLevelRace);
        t.Add("SetActive", &LevelRaceProgress::SetActive);
    });
static engine::StaticReset levelRaceProgressReset("LevelRaceProgress", &LevelRaceProgress::Reset);

}  // namespace lotbreak
