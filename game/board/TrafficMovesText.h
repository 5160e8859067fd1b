#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace lotbreak {

// The notice shown when a red signal costs extra moves. Not queued: a second penalty while the
// notice shows changes nothing, and the first timer hides it.
class TrafficMovesText : public engine::Component {
  public:
    static inline engine::Ref<TrafficMovesText> instance;

    engine::Ref<engine::GameObject> textGO;
    float textShowTime = 1.5f;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void TurnOnMovesText();

    static void Reset();

  private:
    engine::Seq ShowForAWhile();
};

}  // namespace lotbreak
