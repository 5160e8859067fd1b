#include "game/events/QuestObject.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "game/events/DailyQuestManager.h"

namespace lotbreak {

// Claimable only when the target is reached and a quest manager is there to credit the stars (the
// level scene has none, and a claim that pays nothing must not look like one that did).
void QuestObject::Start() {
    if (auto* button = claimButton.get())
        button->interactable = questCompleted && DailyQuestManager::Instance.get() != nullptr;
}

void QuestObject::OnClickQuest() {
    if (!questCompleted || claimed_) return;
    auto* manager = DailyQuestManager::Instance.get();
    if (!manager) {
        engine::Log::Warning("Quest stars cannot be credited here: no quest manager");
        return;
    }
    claimed_ = true;
    manager->GiveStars(rewardedStars, questStar.get());
    gameObject()->SetActive(false);
    ClaimQuest();
}

void QuestObject::ClaimQuest() {
    if (auto* manager = dailyQuestManager.get()) manager->ClaimQuest(id);
}

void QuestObject::ShowProgress(const std::string& heading, int done, int total) {
    if (auto* t = questHeadingText.get()) t->SetText(heading);
    if (auto* t = doneOverTotalTasksText.get())
        t->SetText(std::to_string(done) + "/" + std::to_string(total));
    if (auto* bar = fillBar.get()) bar->fillAmount = total > 0 ? static_cast<float>(done) / total : 1.f;
}

void QuestObject::Fields(engine::FieldVisitor& v) {
    v.Field("rewardedStars", rewardedStars);
    v.Field("questHeadingText", questHeadingText);
    v.Field("doneOverTotalTasksText", doneOverTotalTasksText);
    v.Field("starRewardText", starRewardText);
    v.Field("claimButton", claimButton);
    v.Field("fillBar", fillBar);
    v.Field("questStar", questStar);
    v.Field("questCompleted", questCompleted);
    v.Field("dailyQuestManager", dailyQuestManager);
    v.Field("id", id);
}

void QuestObject::Methods(engine::MethodVisitor& v) {
    v.Method("OnClickQuest", [this] { OnClickQuest(); });
}

ENGINE_REGISTER_COMPONENT(QuestObject);

}  // namespace lotbreak
