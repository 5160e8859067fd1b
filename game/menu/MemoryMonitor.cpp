/*
 * Compares the free memory with a limit at a fixed interval and then quits, warns or does nothing.
 * Update keeps the time and CheckMemory decides; the flags and the limit are static, so a change
 * applies from the next check on.
 */
#include "game/menu/MemoryMonitor.h"

#include <string>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/ScriptMethods.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/services/FirebaseManager.h"

namespace lotbreak {
namespace {
constexpr int64_t kBytesPerMegabyte = 1048576;

void LogEvent(const std::string& name) {
    FirebaseManager::Instance->logEvent(name);
}
}  // namespace

void MemoryMonitor::Awake() {
    if (isEditor) return;
    // Skipped for an editor monitor, which therefore never claims Instance.
    engine::World::KeepFirst(Instance, this);
}

void MemoryMonitor::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void MemoryMonitor::Update() {
    // A copy that did not become Instance must not poll as well.
    if (isEditor || Instance.get() != this) return;
    // Tested before this frame's time is added: if 1.9 grows to 2.1 now, the check runs on the
    // next frame.
    if (timer > maxTimeToCheckRAM) {
        CheckMemory();
        timer = 0;
    }
    // Real time, so that a paused game keeps being watched.
    timer += engine::Time::unscaledDeltaTime;
}

void MemoryMonitor::CheckMemory() {
    const int64_t bytes = engine::Platform::Get().AvailableMemoryBytes();
    // Without this exit, -1 would divide to 0 megabytes and count as low memory.
    if (bytes < 0) {
        engine::Log::Warning("MemoryMonitor: the platform reports no available-memory figure; check skipped");
        return;
    }
    const int64_t megabytes = bytes / kBytesPerMegabyte;
    // Whole megabytes, and the limit itself counts as low: with a limit of 300, a reading of 300
    // acts and 301 returns.
    if (static_cast<double>(minimumAvailableRam) < static_cast<double>(megabytes)) return;
    // Quitting takes precedence over the dialogue; with both flags off nothing happens.
    if (canForceQuitOnLowMemory) {
        engine::Platform::Get().Quit();
        LogEvent("Application_Quit_Due_To_Low_Memory");
    } else if (canShowLowMemoryDialogue) {
        NotifyAboutLowMemory();
    }
}

void MemoryMonitor::NotifyAboutLowMemory() {
    if (auto* dialogue = lowMemoryDialogue.get()) dialogue->SetActive(true);
    LogEvent("Notified_About_Low_Memory");
}

void MemoryMonitor::OnClickQuit() {
    engine::Platform::Get().Quit();
    LogEvent("Quit_Button_Pressed_On_Low_Memory");
}

void MemoryMonitor::Fields(engine::FieldVisitor& v) {
    v.Field("lowMemoryDialogue", lowMemoryDialogue);
    v.Field("timer", timer);
    v.Field("maxTimeToCheckRAM", maxTimeToCheckRAM);
    v.Field("isEditor", isEditor);
}

void MemoryMonitor::Methods(engine::MethodVisitor& v) {
    v.Method("OnClickQuit", [this] { OnClickQuit(); });
    v.Method("NotifyAboutLowMemory", [this] { NotifyAboutLowMemory(); });
}

void MemoryMonitor::StaticFields(engine::FieldVisitor& v) {
    v.Field("canShowLowMemoryDialogue", canShowLowMemoryDialogue);
    v.Field("canForceQuitOnLowMemory", canForceQuitOnLowMemory);
    v.Field("minimumAvailableRam", minimumAvailableRam);
}

// These values repeat the header's initialisers, so change both together.
void MemoryMonitor::Reset() {
    Instance = nullptr;
    canShowLowMemoryDialogue = true;
    canForceQuitOnLowMemory = true;
    minimumAvailableRam = 300;
}

ENGINE_REGISTER_COMPONENT(MemoryMonitor);
static const engine::ScriptMethods memoryMonitorMethods("MemoryMonitor", [](engine::ScriptMethods::Table& t) {
    t.Add("NotifyAboutLowMemory", &MemoryMonitor::NotifyAboutLowMemory);
    t.Add("OnClickQuit", &MemoryMonitor::OnClickQuit);
});
static engine::StaticReset memoryMonitorReset("MemoryMonitor", &MemoryMonitor::Reset);

}  // namespace lotbreak
