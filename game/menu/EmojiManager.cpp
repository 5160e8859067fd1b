/*
 * Keeps the shared reference to the current emoji manager valid as managers come and go.
 */
#include "game/menu/EmojiManager.h"

#include "engine/ProcessState.h"
#include "engine/Registry.h"

namespace lotbreak {

// A manager that was already replaced leaves the newer one's reference alone.
void EmojiManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void EmojiManager::Fields(engine::FieldVisitor& v) {
    v.Field("FunnyEmoji", FunnyEmoji);
    v.Field("SadEmoji", SadEmoji);
}

void EmojiManager::Reset() {
    instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(EmojiManager);
static engine::StaticReset emojiManagerReset("EmojiManager", &EmojiManager::Reset);

}  // namespace lotbreak
