/*
 * Connects the button on its own object to the rating manager: enabling adds a tap listener, a tap
 * passes currentIndex on, and disabling clears the button again.
 */
#include "game/services/EmptyStarModel.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

namespace lotbreak {

void EmptyStarModel::OnEnable() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (!button) return;
    // This clears whatever listeners the button already has, so enabling repeatedly still leaves
    // one rating call per tap.
    button->RemoveAllListeners();
    engine::Ref<EmptyStarModel> self(this);
    // The listener resolves the Ref at tap time instead of holding a raw pointer, so an empty Ref
    // makes the tap do nothing.
    button->AddListener([self] {
        if (auto* star = self.get()) star->onRateClicked();
    });
}

void EmptyStarModel::OnDisable() {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->RemoveAllListeners();
}

void EmptyStarModel::onRateClicked() {
    if (auto* m = manager.get()) m->onRateClicked(currentIndex);
}

void EmptyStarModel::Fields(engine::FieldVisitor& v) {
    v.Field("manager", manager);
    v.Field("currentIndex", currentIndex);
}

void EmptyStarModel::Methods(engine::MethodVisitor& v) {
    v.Method("onRateClicked", [this] { onRateClicked(); });
}

ENGINE_REGISTER_COMPONENT(EmptyStarModel);

}  // namespace lotbreak
