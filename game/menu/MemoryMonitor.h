#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace lotbreak {

// Polls the device's available memory every couple of seconds for the whole run of the app and,
// when it is low, quits the app or warns the player, as remote configuration decides.
// Long-lived: the first monitor is kept across scene loads, later copies destroy themselves.
class MemoryMonitor : public engine::Component {
  public:
    static inline engine::Ref<MemoryMonitor> Instance;
    // Remote configuration overwrites these (keys of the same names).
    static inline bool canShowLowMemoryDialogue = true;
    static inline bool canForceQuitOnLowMemory = true;
    static inline float minimumAvailableRam = 300;  // megabytes of 1,048,576 bytes

    engine::Ref<engine::GameObject> lowMemoryDialogue;
    float timer = 0;
    float maxTimeToCheckRAM = 2;
    // Set in a scene that runs without a device: the monitor then does nothing at all.
    bool isEditor = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;
    static void StaticFields(engine::FieldVisitor& v);

    void OnClickQuit();
    void NotifyAboutLowMemory();

    static void Reset();

  private:
    void CheckMemory();
};

}  // namespace lotbreak
