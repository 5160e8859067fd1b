/*
 * Copies a live object tree, or builds one from a prefab through SceneBuilder. Copy works in two
 * passes inside one World batch: MirrorTree creates the objects and components and records which
 * copy belongs to which original, then the field values are carried over using that record.
 */
#include "engine/ObjectCopier.h"

#include <unordered_map>

#include "engine/FieldTape.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneBuilder.h"
#include "engine/World.h"

namespace engine {
namespace {
struct CopyState {
    // Original to copy, for objects, transforms and components alike; the field pass uses it to
    // redirect references.
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> pairs;
};

GameObject* MirrorTree(GameObject* src, Transform* parent, CopyState& st) {
    GameObject* dst = World::Create(src->name, parent);
    dst->tag = src->tag;
    dst->layer = src->layer;
    Transform* t = dst->transform();
    t->SetLocalPosition(src->transform()->localPosition());
    t->SetLocalRotation(src->transform()->localRotation());
    t->SetLocalScale(src->transform()->localScale());
    if (!src->activeSelf()) dst->SetActive(false);
    st.map[src] = dst;
    st.map[src->transform()] = dst->transform();
    // Index 0 is passed over; the transform was already copied and mapped above.
    for (size_t i = 1; i < src->components().size(); ++i) {
        Component* c = src->components()[i];
        if (c->isDestroyed()) continue;
        Component* copy = dst->AddComponentByName(c->TypeName());
        if (!copy) {
            Log::Error("Instantiate: component type of \"" + src->name +
                       "\" is not registered; left out of the copy");
            // Without a map entry or a pair, the field pass does not touch this component.
            continue;
        }
        if (!c->enabled()) copy->SetEnabled(false);
        st.map[c] = copy;
        st.pairs.emplace_back(c, copy);
    }
    // Destroyed children are left out with their whole subtree.
    for (Transform* child : src->transform()->children())
        if (!child->gameObject()->isDestroyed()) MirrorTree(child->gameObject(), dst->transform(), st);
    return dst;
}
}  // namespace

GameObject* ObjectCopier::Copy(GameObject* original, Transform* parent, const Vec3* position,
                               const Quat* rotation) {
    CopyState st;
    World::BeginBatch();
    GameObject* root = MirrorTree(original, parent, st);
    // Replaces the placement that MirrorTree took from the original; a null pointer keeps it.
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
    // Field by field, straight from the original: exact values (a rotation stays the same quaternion),
    // references inside the copied tree moved to their copies.
    for (auto& [src, dst] : st.pairs) {
        // Runs only after the whole tree is mirrored, since a field may refer to an object or
        // component created later than its own.
        FieldTape tape;
        tape.Capture(*src);
        tape.CopyInto(*dst, st.map);
    }
    World::EndBatch();
    return root;
}

GameObject* ObjectCopier::FromPrefab(const std::string& name, Transform* parent) {
    std::string error;
    if (!SceneBuilder::Prefab(name, error)) {
        Log::Error("Instantiate: " + error);
        return nullptr;
    }
    auto result = SceneBuilder::LoadPrefab(name, parent);
    // Load errors do not stop the call: they are logged, and the first root is still returned if
    // there is one.
    for (auto& e : result.errors) Log::Error(e);
    if (result.roots.empty()) return nullptr;
    return result.roots.front();
}

}  // namespace engine
