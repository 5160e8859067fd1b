#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace lotbreak {

// Fills the player record from the settings store once per launch.
// Long-lived: the first one created is kept across scene loads, later copies destroy themselves.
class PlayerPrefsManager : public engine::Component {
  public:
    static inline engine::Ref<PlayerPrefsManager> Instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // For each integer field whose key is stored, the field takes the stored value.
    void LoadSavedInt();
    // For each switch whose key is stored, the switch is on exactly when the stored value is 1.
    void LoadSavedBool();

    static void Reset();

  private:
};

}  // namespace lotbreak
