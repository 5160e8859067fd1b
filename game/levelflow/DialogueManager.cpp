/*
 * Shows a message by setting the text, activating the box, choosing its height and starting a
 * timer that hides it. The height is chosen by measuring the box at the listed positions against
 * the buttons that can be pressed at that moment. Scripts can read the shown message through a
 * path registered at the end.
 */
#include "game/levelflow/DialogueManager.h"

#include <limits>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/ProcessState.h"
#include "engine/RectTransform.h"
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
    PlaceClearOfButtons();
    // Each message starts its own timer and none is cancelled. With 1.5 s, a message at 0 s and
    // another at 1 s, the box goes at 1.5 s, half a second after the second one appeared.
    StartSequence(HideAfterDelay());
}

namespace {
// The comparisons are strict, so rectangles that merely share an edge, such as 0 to 10 and 10 to
// 20, do not overlap.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Buttons on screen that a tap at their centre would press (not those under an overlay).
std::vector<engine::Rect> PressableButtons() {
    std::vector<engine::Rect> out;
    for (engine::GameObject* g : engine::World::Objects()) {
        auto* b = g->GetComponent<engine::Button>();
        auto* rt = g->GetComponent<engine::RectTransform>();
        if (!b || !rt || !b->enabled() || !g->activeInHierarchy() || g->isDestroyed()) continue;
        engine::Rect r = rt->CanvasRect();
        // The rectangle is in canvas reference units while the hit test takes a screen position,
        // hence the conversion.
        engine::Vec2 centre = engine::Canvas::ReferenceToScreen({r.x + r.width / 2, r.y + r.height / 2});
        if (engine::Input::ButtonTaking(engine::Input::UiHitAt(centre)) == b) out.push_back(r);
    }
    return out;
}
}  // namespace

void DialogueManager::PlaceClearOfButtons() {
    auto* box = dialogueBox.get();
    auto* rt = box ? box->GetComponent<engine::RectTransform>() : nullptr;
    // With no heights listed the box stays where it is.
    if (!rt || boxHeights.empty()) return;
    const std::vector<engine::Rect> buttons = PressableButtons();
    size_t fewest = std::numeric_limits<size_t>::max();
    float best = rt->anchoredPosition.y;
    for (float y : boxHeights) {
        // The height is really applied while trying, because CanvasRect measures the box where it
        // stands; the line after the loop settles on the best one.
        rt->anchoredPosition.y = y;
        engine::Rect r = rt->CanvasRect();
        size_t hidden = 0;
        for (const engine::Rect& b : buttons) hidden += Overlap(r, b);
        // Strictly fewer, so a tie keeps the earlier height: counts of 2, 1, 1 choose the second.
        if (hidden < fewest) {
            fewest = hidden;
            best = y;
        }
        if (hidden == 0) break;
    }
    rt->anchoredPosition.y = best;
}

engine::Seq DialogueManager::HideAfterDelay() {
    co_await engine::Wait(turnOffTime);
    if (auto* box = dialogueBox.get()) box->SetActive(false);
}

std::string DialogueManager::ShownText() const {
    auto* box = dialogueBox.get();
    auto* text = dialogueText.get();
    // Tests the whole hierarchy, since a box under an inactive parent is not on screen either.
    if (!box || !box->activeInHierarchy() || !text) return "";
    return text->text;
}

void DialogueManager::Fields(engine::FieldVisitor& v) {
    v.Field("dialogueBox", dialogueBox);
    v.Field("dialogueText", dialogueText);
    v.Field("turnOffTime", turnOffTime);
    v.Field("boxHeights", boxHeights);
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
