#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace lotbreak {

// The activity a daily quest counts.
enum class QuestType : int32_t {
    Helicopter = 0,
    Hint = 1,
    Spin = 2,
    BossLevel = 3,
    Level = 4,
    ChallengeLevel = 5
};

// Value names in value order, as content writes them.
const std::vector<std::string>& QuestTypeNames();

// The player's progress in a quest of `type`, unclamped; 0 for a value outside the enumeration.
// Challenge levels are counted by the challenge-mode manager on `challengeHolder`, else by the
// registered one (none: 0).
int QuestProgress(QuestType type, const engine::Ref<engine::GameObject>& challengeHolder = {});

}  // namespace lotbreak
