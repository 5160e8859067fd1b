#pragma once
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace lotbreak {

// The pictures and markers of one booster button and its three looks (locked, unlocked, ad offer).
// A plain record held by a booster; content writes it as a one-element list under the booster's
// field name, e.g. "boosterButton": [{"buttonComponent": {...}, ...}].
struct BoosterButton {
    engine::Ref<engine::Button> buttonComponent;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::GameObject> lockGO;
    engine::Ref<engine::GameObject> numberGO;
    engine::Ref<engine::GameObject> rewardedGO;
    std::string lockedBackgroundSprite;
    std::string unLockedBackgroundSprite;
    std::string lockedIconSprite;
    std::string unLockedIconSprite;

    void Fields(engine::FieldVisitor& v);
    // Describes `record` as the field `name` of its owner.
    static void Describe(const char* name, BoosterButton& record, engine::FieldVisitor& v);

    void Unlock();
    void Lock();
    // The stock is empty: the button offers an advertisement instead of a count.
    void ShowRewardedOffer();
};

}  // namespace lotbreak
