/*
 * Reads a quest's progress from counters kept by other classes and stores nothing itself. Most
 * types return a running counter; Level is a difference of two indices, and ChallengeLevel asks a
 * manager component.
 */
#include "game/events/QuestType.h"

#include <algorithm>
#include <climits>

#include "game/levelflow/LevelSequenceManager.h"
#include "game/menu/ChallengeModeButtonsManager.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {
namespace {
int PlayedChallengeLevels(const engine::Ref<engine::GameObject>& holder) {
    ChallengeModeButtonsManager* manager = nullptr;
    if (auto* g = holder.get()) manager = g->GetComponent<ChallengeModeButtonsManager>();
    // A holder that is null or lacks the component falls back to the registered manager.
    if (!manager) manager = ChallengeModeButtonsManager::Instance.get();
    return manager ? manager->GetPlayedLevelsLength() : 0;
}
}  // namespace

const std::vector<std::string>& QuestTypeNames() {
    // A name's position must equal its enum value, so a new type goes in at the same place in
    // both.
    static const std::vector<std::string> names{"Helicopter", "Hint",  "Spin",
                                                "BossLevel",  "Level", "ChallengeLevel"};
    return names;
}

int QuestProgress(QuestType type, const engine::Ref<engine::GameObject>& challengeHolder) {
    switch (type) {
        case QuestType::Helicopter:
            return UserData::quest_numOfHelicoptersUsed;
        case QuestType::Hint:
            return UserData::quest_numOfHintsUsed;
        case QuestType::Spin:
            return UserData::quest_numOfSpinsUsed;
        case QuestType::BossLevel:
            return UserData::quest_numOfbossLevelsDone;
        case QuestType::Level: {
            // Both numbers come from the store or remote values; their difference must not overflow.
            long long levels = static_cast<long long>(UserData::currentLevelIndex) -
                               LevelSequenceManager::dailyQuestStartLevelIndex;
            return static_cast<int>(std::clamp<long long>(levels, INT_MIN, INT_MAX));
        }
        case QuestType::ChallengeLevel:
            return PlayedChallengeLevels(challengeHolder);
    }
    return 0;
}

}  // namespace lotbreak
