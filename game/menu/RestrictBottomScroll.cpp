/*
 * Remembers the content's height on the first update that has a content, then pulls it back
 * whenever it rises above that.
 */
#include "game/menu/RestrictBottomScroll.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "game/menu/ScrollContent.h"

namespace lotbreak {

void RestrictBottomScroll::Start() {
    scrollRect = GetComponent<engine::ScrollRect>();
    if (auto* scroll = scrollRect.get()) content = scroll->content.get();
}

void RestrictBottomScroll::Update() {
    auto* rect = content.get();
    if (!rect) return;
    // A separate flag is needed because 0 is a valid starting position.
    if (!initialYSet) {
        initialY = ScrollContent::GetY(rect);
        initialYSet = true;
    }
    // With initialY at 120, a drag to 150 returns to 120 while 80 is left alone.
    if (ScrollContent::GetY(rect) > initialY) ScrollContent::SetY(rect, initialY);
}

void RestrictBottomScroll::Fields(engine::FieldVisitor& v) {
    v.Field("scrollRect", scrollRect);
    v.Field("content", content);
    v.Field("initialY", initialY);
    v.Field("initialYSet", initialYSet);
}

ENGINE_REGISTER_COMPONENT(RestrictBottomScroll);

}  // namespace lotbreak
