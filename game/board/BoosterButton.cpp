/*
 * Switches a booster button between its looks by setting sprites, the press state and three marker
 * objects, of which each look shows one. Unset references are skipped, so content may leave parts
 * out.
 */
#include "game/board/BoosterButton.h"

namespace lotbreak {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* g = object.get()) g->SetActive(active);
}

void SetSprite(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    if (auto* i = image.get()) i->sprite = sprite;
}

}  // namespace

// These names are the keys content uses, so the spelling "unLocked" counts.
void BoosterButton::Fields(engine::FieldVisitor& v) {
    v.Field("buttonComponent", buttonComponent);
    v.Field("backgroundImage", backgroundImage);
    v.Field("iconImage", iconImage);
    v.Field("lockGO", lockGO);
    v.Field("numberGO", numberGO);
    v.Field("rewardedGO", rewardedGO);
    v.Field("lockedBackgroundSprite", lockedBackgroundSprite);
    v.Field("unLockedBackgroundSprite", unLockedBackgroundSprite);
    v.Field("lockedIconSprite", lockedIconSprite);
    v.Field("unLockedIconSprite", unLockedIconSprite);
}

// The visitor is given a fixed size of 1 and a resize that does nothing, so the single record
// passes for a list.
void BoosterButton::Describe(const char* name, BoosterButton& record, engine::FieldVisitor& v) {
    // One record: a longer list in content keeps only its first element, an empty one changes nothing.
    v.ObjectList(
        name, [] { return size_t{1}; }, [](size_t) {},
        [&record](size_t i, engine::FieldVisitor& e) {
            if (i == 0) record.Fields(e);
        });
}

// Sets each part that Lock sets, so it works from whichever look came before.
void BoosterButton::Unlock() {
    if (auto* button = buttonComponent.get()) button->interactable = true;
    SetSprite(backgroundImage, unLockedBackgroundSprite);
    SetSprite(iconImage, unLockedIconSprite);
    SetActive(lockGO, false);
    SetActive(rewardedGO, false);
    SetActive(numberGO, true);
}

void BoosterButton::Lock() {
    if (auto* button = buttonComponent.get()) button->interactable = false;
    SetSprite(backgroundImage, lockedBackgroundSprite);
    SetSprite(iconImage, lockedIconSprite);
    SetActive(lockGO, true);
    SetActive(rewardedGO, false);
    SetActive(numberGO, false);
}

// Leaves interactable and the sprites alone: after Unlock the offer can be pressed, after Lock it
// cannot.
void BoosterButton::ShowRewardedOffer() {
    SetActive(lockGO, false);
    SetActive(numberGO, false);
    SetActive(rewardedGO, true);
}

}  // namespace lotbreak
