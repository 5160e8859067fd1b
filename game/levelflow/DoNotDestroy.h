#pragma once
#include "engine/Component.h"
#include "engine/Object.h"

namespace lotbreak {

// Keeps the first object that carries it across every scene load; later copies destroy themselves.
class DoNotDestroy : public engine::Component {
  public:
    static inline engine::Ref<DoNotDestroy> Instance;

    void Awake() override;
    void OnDestroy() override;

    static void Reset();
};

}  // namespace lotbreak
