/*
 * Copies the race's standings into the menu block each time this component is enabled. The texts
 * are a snapshot taken from the race rows, so levels credited later appear only at the next
 * Refresh.
 */
#include "game/events/LevelRaceButtons.h"

#include <algorithm>

#include "engine/Registry.h"
#include "game/events/LevelRaceProgress.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {
namespace {
void CopyText(const engine::Ref<engine::Text>& from, const engine::Ref<engine::Text>& to) {
    auto* source = from.get();
    auto* target = to.get();
    if (source && target) target->SetText(source->text);
}
}  // namespace

void LevelRaceButtons::OnEnable() {
    Refresh();
}

void LevelRaceButtons::Refresh() {
    auto* race = LevelRaceProgress::Instance.get();
    // Without a race manager the block keeps its last visibility and texts.
    if (!race) return;
    if (auto* block = allButtons.get()) block->SetActive(UserData::isLevelRaceInProgress);
    const std::vector<engine::Ref<RacePlayer>>& racers = race->GetRacePlayers();
    // Entries pair up by slot, not by place; with 5 racers and 4 buttons only slots 0 to 3 are
    // copied.
    const size_t n = std::min(racers.size(), raceButtons.size());
    for (size_t i = 0; i < n; ++i) {
        auto* racer = racers[i].get();
        auto* button = raceButtons[i].get();
        if (!racer || !button) continue;
        CopyText(racer->nameText, button->nameText);
        CopyText(racer->position, button->posText);
        CopyText(racer->level, button->levelText);
    }
}

void LevelRaceButtons::Fields(engine::FieldVisitor& v) {
    v.Field("allButtons", allButtons);
    v.Field("raceButtons", raceButtons);
}

ENGINE_REGISTER_COMPONENT(LevelRaceButtons);

}  // namespace lotbreak
