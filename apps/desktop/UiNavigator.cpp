/*
 * Finds the buttons that a tap could hit right now and lets keys pick among them. Each request
 * gathers the active buttons afresh in drawing order and keeps those that the mouse's own hit test
 * returns at their centre. Back and Confirm choose by the words in a button's name and bound
 * methods, while Next and Move choose by position and change the highlight. A chosen button is
 * pressed by queueing a tap at its centre, the same point that the hit test checked. The highlight
 * in focus_ is the only state kept between calls.
 */
#include "apps/desktop/UiNavigator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include "apps/desktop/InputMapper.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "sdk/AdDisplay.h"

namespace lotbreak {
namespace {
// Walks parents before children, which gives drawing order. An inactive or destroyed object ends
// the walk for its whole subtree, but a disabled or non-interactable button is merely left out and
// its children are still visited.
void Collect(engine::GameObject* g, std::vector<engine::Button*>& out) {
    if (!g->activeInHierarchy() || g->isDestroyed()) return;
    if (auto* b = g->GetComponent<engine::Button>(); b && b->enabled() && b->interactable) out.push_back(b);
    for (engine::Transform* child : g->transform()->children()) Collect(child->gameObject(), out);
}

void SplitWords(const std::string& name, std::vector<std::string>& out) {
    std::string word;
    auto flush = [&] {
        if (!word.empty()) out.push_back(word);
        word.clear();
    };
    for (size_t i = 0; i < name.size(); ++i) {
        // The cast matters because the cctype functions have undefined behaviour for negative char
        // values, such as bytes of UTF-8 text.
        unsigned char c = static_cast<unsigned char>(name[i]);
        // Separators end a word and are dropped. Digits count as part of the word, and flush
        // ignores empty words, so repeated separators add nothing.
        if (!std::isalnum(c)) {
            flush();
            continue;
        }
        bool upper = std::isupper(c);
        bool prevLower = i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]));
        bool nextLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
        bool prevUpper = i > 0 && std::isupper(static_cast<unsigned char>(name[i - 1]));
        // A capital starts a word after a small letter, or ends a run of capitals ("OKClicked").
        if (upper && (prevLower || (prevUpper && nextLower))) flush();
        word += static_cast<char>(std::tolower(c));
    }
    flush();
}

bool Has(const std::vector<std::string>& words, const std::string& w) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

// The two words must be neighbours in this order, so "NotNow" matches not and now, while either
// word alone does not.
bool HasPair(const std::vector<std::string>& words, const std::string& a, const std::string& b) {
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == a && words[i + 1] == b) return true;
    return false;
}
}  // namespace

std::vector<engine::Button*> UiNavigator::ReachableButtons() {
    std::vector<engine::Button*> all, reachable;
    for (engine::GameObject* c : engine::Canvas::RootsInDrawingOrder()) Collect(c, all);
    for (engine::Button* b : all) {
        Box box = ScreenBox(b);
        if (box.w <= 0 || box.h <= 0) continue;
        // A button covered at its centre by a popup gets another answer, or none, from the hit
        // test and is left out. This is what keeps the keys from reaching behind a dialog.
        if (InputMapper::ButtonAt({box.x + box.w / 2, box.y + box.h / 2}) == b) reachable.push_back(b);
    }
    return reachable;
}

UiNavigator::Box UiNavigator::ScreenBox(engine::Button* button) {
    auto* rt = button->gameObject()->GetComponent<engine::RectTransform>();
    // Without a RectTransform the box is empty, and ReachableButtons drops such a button for its
    // zero size.
    if (!rt) return {};
    engine::Rect r = rt->CanvasRect();
    engine::Vec2 a = engine::Canvas::ReferenceToScreen({r.x, r.y});
    engine::Vec2 b = engine::Canvas::ReferenceToScreen({r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

std::vector<std::string> UiNavigator::Words(engine::Button* button) {
    std::vector<std::string> words;
    SplitWords(button->gameObject()->name, words);
    for (const auto& binding : button->onClick) SplitWords(binding.method, words);
    return words;
}

// Compares whole words, so "Background" is not taken for a back button.
bool UiNavigator::IsBack(engine::Button* button) {
    auto w = Words(button);
    return Has(w, "close") || Has(w, "back") || Has(w, "cancel") || HasPair(w, "not", "now") ||
           HasPair(w, "lose", "it");
}

// The rank is the index in kMain and a lower one wins: a button with both "play" and "restart" in
// its words gets 1, not 6.
int UiNavigator::MainRank(engine::Button* button) {
    static const char* kMain[] = {"continue", "play", "ok", "accept", "claim", "retry", "restart"};
    auto w = Words(button);
    for (int i = 0; i < static_cast<int>(std::size(kMain)); ++i)
        if (Has(w, kMain[i])) return i;
    return -1;
}

void UiNavigator::Press(engine::Button* button) {
    Box box = ScreenBox(button);
    engine::Input::QueueTap({box.x + box.w / 2, box.y + box.h / 2});
}

bool UiNavigator::Back() {
    // A full-screen ad is on top of everything; closing it early forfeits a reward, as its close
    // button does.
    if (sdk::AdDisplay::Current()) {
        sdk::AdDisplay::Close();
        return true;
    }
    auto buttons = ReachableButtons();
    // Walked from the end because the last in drawing order lies on top, so a popup's close button
    // is found before one on the screen beneath.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if (IsBack(*it)) {
            Press(*it);
            return true;
        }
    return false;
}

bool UiNavigator::Confirm() {
    // Refuses while an ad is up, so the key cannot press a button hidden under it. A highlighted
    // button comes before any ranking.
    if (sdk::AdDisplay::Current()) return false;
    if (engine::Button* f = focused()) {
        Press(f);
        return true;
    }
    engine::Button* best = nullptr;
    int bestRank = std::numeric_limits<int>::max();
    // The topmost of the best rank: later buttons in drawing order win ties.
    for (engine::Button* b : ReachableButtons())
        if (int rank = MainRank(b); rank >= 0 && rank <= bestRank) {
            // Continue has rank 0 and beats a Play of rank 1 wherever they stand; between two Play
            // buttons the later one replaces the earlier through the <= above.
            best = b;
            bestRank = rank;
        }
    if (!best) return false;
    Press(best);
    return true;
}

// Checked against the reachable buttons on each call, since the highlighted one may have been
// covered or disabled meanwhile. focus_ itself is left alone, so the highlight returns once the
// button can be pressed again.
engine::Button* UiNavigator::focused() const {
    auto* b = dynamic_cast<engine::Button*>(focus_.GetObject());
    if (!b) return nullptr;
    auto reachable = ReachableButtons();
    return std::find(reachable.begin(), reachable.end(), b) != reachable.end() ? b : nullptr;
}

void UiNavigator::Next(int step) {
    auto buttons = ReachableButtons();
    if (buttons.empty()) return;
    // Reading order: top to bottom, then left to right.
    std::stable_sort(buttons.begin(), buttons.end(), [](engine::Button* a, engine::Button* b) {
        Box ba = ScreenBox(a), bb = ScreenBox(b);
        // Centres are rounded to bands of 8 pixels so that slightly uneven buttons share a row:
        // 403 and 398 both give 50. Comparing bands instead of testing for a small distance keeps
        // the ordering consistent, which the sort requires.
        float ya = std::round((ba.y + ba.h / 2) / 8), yb = std::round((bb.y + bb.h / 2) / 8);
        // The larger y comes first because screen y grows upwards here.
        if (ya != yb) return ya > yb;
        return ba.x < bb.x;
    });
    auto it = std::find(buttons.begin(), buttons.end(), focused());
    int n = static_cast<int>(buttons.size());
    // Without a highlight, a forward step starts at the first button and a backward one at the
    // last. Otherwise the index wraps; the added n handles negatives: from 0 of 5 with step -1,
    // (-1 + 5) % 5 = 4.
    int i = it == buttons.end() ? (step > 0 ? 0 : n - 1)
                                : ((static_cast<int>(it - buttons.begin()) + step) % n + n) % n;
    focus_.Set(buttons[i]);
}

void UiNavigator::Move(int dx, int dy) {
    engine::Button* from = focused();
    if (!from) {
        // With nothing highlighted, down or right starts at the first button in reading order and
        // up or left at the last.
        Next(dy < 0 || dx > 0 ? 1 : -1);
        return;
    }
    Box f = ScreenBox(from);
    float fx = f.x + f.w / 2, fy = f.y + f.h / 2;
    engine::Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Button* b : ReachableButtons()) {
        if (b == from) continue;
        Box o = ScreenBox(b);
        float ox = o.x + o.w / 2 - fx, oy = o.y + o.h / 2 - fy;
        // The distance in the pressed direction. Values up to 1 pixel mean the button is level
        // with the current one or behind it, so it is skipped.
        float along = ox * static_cast<float>(dx) + oy * static_cast<float>(dy);
        if (along <= 1) continue;
        float across = std::abs(ox * static_cast<float>(dy) - oy * static_cast<float>(dx));
        // Straight ahead beats a nearer button off to the side.
        float score = along + 2 * across;
        // A button 100 ahead and in line scores 100, while one 60 ahead but 40 aside scores 60 + 2
        // * 40 = 140 and loses. If no button lies in that direction, the highlight stays put.
        if (score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (best) focus_.Set(best);
}

}  // namespace lotbreak
