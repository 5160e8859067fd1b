#pragma once
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Text.h"

namespace lotbreak {

// Double trophies for 15 minutes after a rewarded ad. The period runs on this object, kept across
// scene loads, so it goes on while a level is played; the button, the decorations and the timer text
// belong to the menu and are taken from the current one each time. Later copies destroy themselves.
class TrophyMultiplier : public engine::Component {
  public:
    static inline engine::Ref<TrophyMultiplier> Instance;
    static constexpr float kPeriodSeconds = 900;

    std::vector<engine::Ref<engine::GameObject>> multiplierElements;
    engine::Ref<engine::GameObject> multiplierButton;
    engine::Ref<engine::Text> timerText;
    float countdownTimeInSeconds = kPeriodSeconds;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void GetReferences();
    void SetMultiplierButton();
    void OnClickTrophyMultiplierButton();
    void StartTrophyMultiplier();
    void ContinueTrophyMultiplier();
    void SetElementsActivity();
    engine::Seq StartCountdown();
    void UpdateTimerDisplay();

    // "{minutes:D2}m {seconds:D2}s" of the time left; whole hours are not shown.
    static std::string FormatTime(float seconds);
    static void Reset();

  private:
    void BindButton();
    engine::SeqHandle countdown_;
    engine::Ref<engine::Button> boundButton_;
};

}  // namespace lotbreak
