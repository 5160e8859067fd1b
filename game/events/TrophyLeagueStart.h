#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace lotbreak {

// The league's introduction screen in the menu; "continue" joins the league.
class TrophyLeagueStart : public engine::Component {
  public:
    static inline engine::Ref<TrophyLeagueStart> instance;

    engine::Ref<engine::GameObject> trophyLeagueStart;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void OnClickContinue();
    void SetActiveTrophyStart(bool active);

    static void Reset();
};

}  // namespace lotbreak
