/*
 * Sorts an object's live components into typed slots by comparing each one's registered type with
 * a table of wanted types. The table is filled by registry lookups on the first call and reused
 * for every later object, so the types have to be registered before Of first runs.
 */
#include "apps/desktop/DrawnComponents.h"

#include <typeindex>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleEffect.h"
#include "engine/RectTransform.h"
#include "engine/Registry.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"

namespace lotbreak {
namespace {
struct Types {
    const engine::TypeInfo *rect, *image, *text, *button, *scroll, *animator, *effect, *canvas, *box, *heli,
        *coin;
    Types() {
        using engine::TypeRegistry;
        rect = TypeRegistry::Find(std::type_index(typeid(engine::RectTransform)));
        image = TypeRegistry::Find(std::type_index(typeid(engine::Image)));
        text = TypeRegistry::Find(std::type_index(typeid(engine::Text)));
        button = TypeRegistry::Find(std::type_index(typeid(engine::Button)));
        scroll = TypeRegistry::Find(std::type_index(typeid(engine::ScrollRect)));
        animator = TypeRegistry::Find(std::type_index(typeid(engine::Animator)));
        effect = TypeRegistry::Find(std::type_index(typeid(engine::ParticleEffect)));
        canvas = TypeRegistry::Find(std::type_index(typeid(engine::Canvas)));
        // These three are looked up by name, and their slots stay plain Component pointers.
        box = TypeRegistry::Find("BoxCollider");
        heli = TypeRegistry::Find("Helicopter");
        coin = TypeRegistry::Find("CoinForce");
    }
};
const Types& T() {
    // Built once, on first use; whatever the lookups return then is kept for the rest of the run.
    static const Types types;
    return types;
}
}  // namespace

DrawnComponents DrawnComponents::Of(const engine::GameObject* g) {
    DrawnComponents p;
    const Types& t = T();
    for (engine::Component* c : g->components()) {
        const engine::TypeInfo* type = c->Type();
        // Skipping null types means a null table entry can never match, so its slot stays null.
        // Skipping destroyed components lets a live one further on take the slot.
        if (!type || c->isDestroyed()) continue;
        // The first of each kind, as GetComponent would find it.
        auto take = [&](auto*& slot, const engine::TypeInfo* want) {
            using Target = std::remove_reference_t<decltype(*slot)>;
            // The cast is unchecked and relies on the type comparison before it.
            if (type == want && !slot) slot = static_cast<Target*>(c);
        };
        take(p.rect, t.rect);
        take(p.image, t.image);
        take(p.text, t.text);
        take(p.button, t.button);
        take(p.scroll, t.scroll);
        take(p.animator, t.animator);
        take(p.effect, t.effect);
        take(p.canvas, t.canvas);
        take(p.boxCollider, t.box);
        take(p.helicopter, t.heli);
        take(p.coin, t.coin);
    }
    return p;
}

}  // namespace lotbreak
