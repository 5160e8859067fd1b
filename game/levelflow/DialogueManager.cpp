#include "game/levelflow/DialogueManager.h"

#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/ScriptHooks.h"
#include "engine/World.h"

namespace lotbreak {

void DialogueManager::Awake() {
    engine::World::KeepFirst(Instance, this);
}

void DialogueManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void DialogueManager::ShowDialogueBox(const std::string& message) {
    if (auto* text = dialogueText.get()) text->SetText(message);
    if (auto* box = dialogueBox.get()) box->SetActive(true);
    StartSequence(HideAfterDelay());
}

engine::Seq DialogueManager::HideAfterDelay() {
    co_await engine::Wait(turnOffTime);
    if (auto* box = dialogueBox.get()) box->SetActive(false);
}

std::string DialogueManager::ShownText() const {
    auto* box = dialogueBox.get();
    auto* text = dialogueText.get();
    if (!box || !box->activeInHierarchy() || !text) return "";
    return text->text;
}

void DialogueManager::Fields(engine::FieldVisitor& v) {
    v.Field("dialogueBox", dialogueBox);
    v.Field("dialogueText", dialogueText);
    v.Field("turnOffTime", turnOffTime);
}

void DialogueManager::Methods(engine::MethodVisitor& v) {
    v.MethodString("ShowDialogueBox", [this](const std::string& message) { ShowDialogueBox(message); });
}

void DialogueManager::Reset() {
    Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(DialogueManager);
static engine::StaticReset dialogueManagerReset("DialogueManager", &DialogueManager::Reset);

namespace {
// The runner's `dialogue` path: the shown message, "" when hidden or without a message service.
const bool dialoguePath =
    (engine::ScriptHooks::RegisterPath("dialogue",
                                       [](const std::string& path, nlohmann::json& out, std::string& error) {
                                           if (path != "dialogue") {
                                               error =
                                                   "unknown path \"" + path + "\" (dialogue has no fields)";
                                               return false;
                                           }
                                           auto* dm = DialogueManager::Instance.get();
                                           out = dm ? dm->ShownText() : std::string();
                                           return true;
                                       }),
     true);
}  // namespace

}  // namespace lotbreak
