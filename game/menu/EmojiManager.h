#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace lotbreak {

// The scene's two sets of emoji objects, cheerful and sad, for screens that want them.
class EmojiManager : public engine::Component {
  public:
    static inline engine::Ref<EmojiManager> instance;

    std::vector<engine::Ref<engine::GameObject>> FunnyEmoji;
    std::vector<engine::Ref<engine::GameObject>> SadEmoji;

    // A later manager replaces an earlier one.
    void Awake() override { instance = this; }
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    static void Reset();
};

}  // namespace lotbreak
