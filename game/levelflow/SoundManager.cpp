/*
 * Plays interface sounds through one shared gate: every public play method hands its own source to
 * PlaySource, which checks the player's sound setting. A new sound needs a source field, a play
 * method and entries in Fields and Methods.
 */
#include "game/levelflow/SoundManager.h"

#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {

void SoundManager::Awake() {
    engine::World::KeepFirst(Instance, this);
}

void SoundManager::OnDestroy() {
    // Only the kept object may clear Instance; a duplicate being destroyed must leave it alone.
    if (Instance.get() == this) Instance = nullptr;
}

void SoundManager::PlaySource(const engine::Ref<engine::AudioSource>& source) {
    // The setting is read on each request, so a change takes effect from the next sound. One that
    // is already playing is not stopped here.
    if (!UserData::isSound) return;
    // An unassigned source is skipped silently, so a scene may leave some of them empty.
    if (auto* s = source.get()) s->Play();
}

void SoundManager::PlayButtonSound() {
    PlaySource(buttonSource);
}
void SoundManager::PlayMultipleCoinCollectSound() {
    PlaySource(multipleCoinsSource);
}
void SoundManager::PlayLevelCompleteSound() {
    PlaySource(levelCompleteSource);
}
void SoundManager::PlayDailyRewardClaimSound() {
    PlaySource(dailyRewardSource);
}
void SoundManager::PlayInfoPanelSound() {
    PlaySource(infoPanelSource);
}
void SoundManager::PlaySpinWheelSound() {
    PlaySource(spinWheelSource);
}
void SoundManager::PlayRewardSound() {
    PlaySource(rewardSource);
}

void SoundManager::Fields(engine::FieldVisitor& v) {
    v.Field("buttonSource", buttonSource);
    v.Field("multipleCoinsSource", multipleCoinsSource);
    v.Field("levelCompleteSource", levelCompleteSource);
    v.Field("dailyRewardSource", dailyRewardSource);
    v.Field("infoPanelSource", infoPanelSource);
    v.Field("spinWheelSource", spinWheelSource);
    v.Field("rewardSource", rewardSource);
}

// Publishes the play methods by name; renaming a string here breaks whatever looks the method up
// by it.
void SoundManager::Methods(engine::MethodVisitor& v) {
    v.Method("PlayButtonSound", [this] { PlayButtonSound(); });
    v.Method("PlayMultipleCoinCollectSound", [this] { PlayMultipleCoinCollectSound(); });
    v.Method("PlayLevelCompleteSound", [this] { PlayLevelCompleteSound(); });
    v.Method("PlayDailyRewardClaimSound", [this] { PlayDailyRewardClaimSound(); });
    v.Method("PlayInfoPanelSound", [this] { PlayInfoPanelSound(); });
    v.Method("PlaySpinWheelSound", [this] { PlaySpinWheelSound(); });
    v.Method("PlayRewardSound", [this] { PlayRewardSound(); });
}

// Drops the static reference, which would otherwise outlive the object it points to.
void SoundManager::Reset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(SoundManager);
static engine::StaticReset soundManagerReset("SoundManager", &SoundManager::Reset);

}  // namespace lotbreak
