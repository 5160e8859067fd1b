#include "game/events/CustomDailyQuest.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "game/board/Vehicle.h"
#include "game/events/DailyQuestManager.h"
#include "game/levelflow/GameUIController.h"

namespace lotbreak {

void CustomDailyQuest::Awake() {
    if (auto* row = questObject.get()) row->rewardedStars = rewardedStars;
}

// The panel covers the board: no car takes a tap until it closes.
void CustomDailyQuest::OnEnable() {
    boardTookInput_ = Vehicle::canTakeInput;
    Vehicle::canTakeInput = false;
    UpdateDailyQuest();
    UpdateTimerDisplay();
    StartCountdown();
}

// A car already under way may have won or failed the level while the panel was up; the screen
// that followed keeps the board closed.
void CustomDailyQuest::OnDisable() {
    Vehicle::canTakeInput = boardTookInput_ && LevelStillPlayed();
}

bool CustomDailyQuest::LevelStillPlayed() {
    auto* ui = GameUIController::Instance.get();
    if (!ui) return true;
    auto* failed = ui->failedScreen.get();
    return !ui->levelCompleted() && !(failed && failed->activeSelf());
}

int CustomDailyQuest::GetTaskDoneNumber() const {
    return QuestProgress(questType);
}

void CustomDailyQuest::UpdateDailyQuest() {
    auto* row = questObject.get();
    if (!row) return;
    int done = GetTaskDoneNumber();
    if (done >= totalTasksToDo) row->questCompleted = true;
    done = std::clamp(done, 0, std::max(totalTasksToDo, 0));
    row->ShowProgress(heading, done, totalTasksToDo);
}

// Runs while the panel is shown; the time left carries over to the next showing.
void CustomDailyQuest::StartCountdown() {
    StartSequence(Countdown());
}

engine::Seq CustomDailyQuest::Countdown() {
    do {
        co_await engine::Wait(1);
        countdownTimeInSeconds = std::max(0.f, countdownTimeInSeconds - 1);
        UpdateTimerDisplay();
    } while (countdownTimeInSeconds > 0);
    engine::Log::Debug("Countdown has reached zero!");
}

void CustomDailyQuest::UpdateTimerDisplay() {
    if (auto* text = timerText.get())
        text->SetText(DailyQuestManager::FormatCountdown(countdownTimeInSeconds));
}

void CustomDailyQuest::OnClickCloseDailyQuest() {
    gameObject()->SetActive(false);
}

void CustomDailyQuest::Fields(engine::FieldVisitor& v) {
    v.Field("totalTasksToDo", totalTasksToDo);
    v.Field("heading", heading);
    v.Enum("questType", questType, QuestTypeNames());
    v.Field("questObject", questObject);
    v.Field("rewardedStars", rewardedStars);
    v.Field("timerText", timerText);
    v.Field("countdownTimeInSeconds", countdownTimeInSeconds);
}

void CustomDailyQuest::Methods(engine::MethodVisitor& v) {
    v.Method("OnClickCloseDailyQuest", [this] { OnClickCloseDailyQuest(); });
}

ENGINE_REGISTER_COMPONENT(CustomDailyQuest);

}  // namespace lotbreak
