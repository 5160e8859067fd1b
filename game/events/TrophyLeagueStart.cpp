/*
 * Switches the league's introduction panel on or off and passes its continue tap to the league
 * manager. Either step does nothing when its target is absent.
 */
#include "game/events/TrophyLeagueStart.h"

#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "game/events/TrophyLeagueManager.h"

namespace lotbreak {

void TrophyLeagueStart::Awake() {
    if (!instance) instance = this;
}

void TrophyLeagueStart::OnDestroy() {
    // A destroyed copy clears the pointer only if it is the registered one, so losing a duplicate
    // leaves the first still reachable.
    if (instance == this) instance = nullptr;
}

void TrophyLeagueStart::OnClickContinue() {
    if (auto* league = TrophyLeagueManager::Instance.get()) league->OnClickContinueTrophy();
}

void TrophyLeagueStart::SetActiveTrophyStart(bool active) {
    if (auto* screen = trophyLeagueStart.get()) screen->SetActive(active);
}

void TrophyLeagueStart::Fields(engine::FieldVisitor& v) {
    v.Field("trophyLeagueStart", trophyLeagueStart);
}

void TrophyLeagueStart::Methods(engine::MethodVisitor& v) {
    v.Method("OnClickContinue", [this] { OnClickContinue(); });
}

void TrophyLeagueStart::Reset() {
    instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(TrophyLeagueStart);
static engine::StaticReset trophyLeagueStartReset("TrophyLeagueStart", &TrophyLeagueStart::Reset);

}  // namespace lotbreak
