#pragma once
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace lotbreak {

// The interface sounds, each from its own source, played only while sound is switched on.
// Long-lived: the first one created is kept across scene loads, later copies destroy themselves.
class SoundManager : public engine::Component {
  public:
    static inline engine::Ref<SoundManager> Instance;

    engine::Ref<engine::AudioSource> buttonSource;
    engine::Ref<engine::AudioSource> multipleCoinsSource;
    engine::Ref<engine::AudioSource> levelCompleteSource;
    engine::Ref<engine::AudioSource> dailyRewardSource;
    engine::Ref<engine::AudioSource> infoPanelSource;
    engine::Ref<engine::AudioSource> spinWheelSource;
    engine::Ref<engine::AudioSource> rewardSource;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void PlayButtonSound();
    void PlayMultipleCoinCollectSound();
    void PlayLevelCompleteSound();
    void PlayDailyRewardClaimSound();
    void PlayInfoPanelSound();
    void PlaySpinWheelSound();
    void PlayRewardSound();

    static void Reset();

  private:
    static void PlaySource(const engine::Ref<engine::AudioSource>& source);
};

}  // namespace lotbreak
