/*
 * Keeps the objects in one process-wide state and drives their life cycle. Activation calls Awake
 * and OnEnable and queues the component for RunStarts; the update passes then call the started
 * ones. Destruction has two stages: teardown runs the callbacks and sets flags, and Compact later
 * unlinks and frees what is flagged, so pointers stay readable in between. Compact must therefore
 * not run while an update pass walks its list. A batch holds activation back until its outermost
 * EndBatch.
 */
#include "engine/World.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/Log.h"
#include "engine/ObjectCopier.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/Sequence.h"
#include "engine/Time.h"

namespace engine {
namespace {
struct Delayed {
    RefBase target;
    double due;
};

struct State {
    std::vector<std::unique_ptr<GameObject>> owned;  // creation order
    std::vector<GameObject*> objects;
    std::vector<Component*> updaters, lateUpdaters, startQueue;
    std::vector<RefBase> destroyQueue;
    std::vector<Delayed> delayed;
    int batchDepth = 0;
    std::vector<GameObject*> batch;
    int activeScene = 1;
    uint64_t order = 0;
    bool needsCompaction = false;
    // Live objects that lost a component since the last compaction (their lists are tidied).
    std::vector<RefBase> lostComponents;
    std::map<std::string, int> copiesMade;  // by template name, since the scene loaded
};

// Built on first use, so static initialisers in other files can reach the state in any order.
State& S() {
    static State s;
    return s;
}

void QueueStart(Component* c) {
    if (c->isDestroyed()) return;
    S().startQueue.push_back(c);
}

}  // namespace

// The parts of the object model that only the world may touch.
struct WorldInternals {
    static bool InBatch(const GameObject* g) { return g->inBatch_; }
    static void ActivateComponent(Component* c);
    static void TeardownComponent(Component* c);
    static void DestroyObjectNow(GameObject* root);
    static void DestroyComponentNow(Component* c);
    static void Compact();
};
using W = WorldInternals;

GameObject* World::Create(const std::string& name, Transform* parent) {
    State& s = S();
    auto g = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = g.get();
    raw->name = name;
    raw->scene_ = s.activeScene;
    raw->order_ = ++s.order;
    s.owned.push_back(std::move(g));
    s.objects.push_back(raw);
    // Inside a batch the object is remembered and flagged, and attaching or activating its
    // components calls nothing until EndBatch.
    if (s.batchDepth > 0) {
        s.batch.push_back(raw);
        raw->inBatch_ = true;
    }
    // A child shares its parent's fate at a scene change: it takes over kept_ and the scene
    // number, which replaces the active scene set above.
    if (parent) {
        raw->transform_.SetParent(parent, false);
        raw->kept_ = parent->gameObject()->kept_;
        raw->scene_ = parent->gameObject()->scene_;
    }
    return raw;
}

void World::BeginBatch() {
    S().batchDepth++;
}

void World::EndBatch() {
    State& s = S();
    // Batches nest: after two BeginBatch calls the first EndBatch brings the depth to 1 and
    // leaves, the second does the work.
    if (--s.batchDepth > 0) return;
    std::vector<GameObject*> batch;
    batch.swap(s.batch);
    // All flags drop before the first callback, so an Awake that activates another object of the
    // batch takes effect at once. ActivateComponent repeats neither Awake nor OnEnable when the
    // loop below reaches that object again.
    for (GameObject* g : batch) g->inBatch_ = false;
    for (GameObject* g : batch) {
        if (g->destroyed_ || !g->activeInHierarchy_) continue;
        // Slot 0 is left out, as in the other component loops here. The size is read anew each
        // time because a callback may add components, and the walk ends once one deactivates the
        // object.
        for (size_t i = 1; i < g->components_.size(); ++i) {
            if (!g->activeInHierarchy_) break;
            W::ActivateComponent(g->components_[i]);
        }
    }
}

void World::OnComponentAttached(Component* c) {
    State& s = S();
    // Both lists take the component even when its object is inactive, since the passes test that
    // on each run. Without type information it goes into both.
    const TypeInfo* t = c->Type();
    if (!t || t->hasUpdate) s.updaters.push_back(c);
    if (!t || t->hasLateUpdate) s.lateUpdaters.push_back(c);
    GameObject* g = c->gameObject_;
    if (W::InBatch(g) || !g->activeInHierarchy_) return;
    W::ActivateComponent(c);
}

// Each step has its own flag, so a repeated call does only what is still due. Awake runs for a
// disabled component too. Flags are set before the callback, so a nested call cannot repeat it.
void WorldInternals::ActivateComponent(Component* c) {
    if (c->isDestroyed()) return;
    GameObject* g = c->gameObject();
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Tested afresh because Awake may have disabled or destroyed the component or switched its
    // object off.
    if (c->enabled_ && !c->enabledCalled_ && !c->isDestroyed() && g->activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
    if (!c->started_ && !c->inStartQueue_) {
        c->inStartQueue_ = true;
        QueueStart(c);
    }
}

void World::Activate(GameObject* g) {
    if (W::InBatch(g)) return;
    for (size_t i = 1; i < g->components_.size(); ++i) {
        if (!g->activeInHierarchy_) break;
        W::ActivateComponent(g->components_[i]);
    }
}

// enabledCalled_ pairs each OnDisable with an earlier OnEnable. Sequences stop here even for a
// disabled component, while pending invokes are left until teardown; DisableComponent stops
// neither.
void World::Deactivate(GameObject* g) {
    if (W::InBatch(g)) return;
    for (size_t i = 1; i < g->components_.size(); ++i) {
        Component* c = g->components_[i];
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        Sequences::StopAll(c);
    }
}

void World::EnableComponent(Component* c) {
    W::ActivateComponent(c);
}

void World::DisableComponent(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

GameObject* World::Instantiate(GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    return ObjectCopier::Copy(original, parent);
}

GameObject* World::Instantiate(GameObject* original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    if (!original) return nullptr;
    GameObject* copy = ObjectCopier::Copy(original, parent, &position, &rotation);
    return copy;
}

GameObject* World::Instantiate(const PrefabRef& prefab, Transform* parent) {
    return ObjectCopier::FromPrefab(prefab.name, parent);
}

GameObject* World::InstantiateNumbered(GameObject* original, Transform* parent) {
    return Numbered(Instantiate(original, parent));
}

GameObject* World::InstantiateNumbered(const PrefabRef& prefab, Transform* parent) {
    return Numbered(Instantiate(prefab, parent));
}

GameObject* World::Numbered(GameObject* copy) {
    if (!copy) return nullptr;
    // The count is looked up under the name before the suffix: the first "Coin" finds 0, makes it
    // 1 and becomes "Coin_1".
    const int number = ++S().copiesMade[copy->name];
    copy->name.push_back('_');
    copy->name.append(std::to_string(number));
    return copy;
}

void World::Destroy(Object* target, double delay) {
    if (!target) return;
    if (delay > 0) {
        S().delayed.push_back({RefBase(target), Time::time + delay});
        return;
    }
    S().destroyQueue.push_back(RefBase(target));
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Starts at the root, so passing a child keeps the whole tree. Objects created under it later
    // inherit the mark in Create.
    Transform* root = object->transform()->root();
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->kept_ = true;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

const std::vector<GameObject*>& World::Objects() {
    return S().objects;
}

GameObject* World::FindByName(const std::string& name, bool includeInactive) {
    // Active scene before kept objects, active before inactive.
    for (int pass = 0; pass < (includeInactive ? 4 : 2); ++pass) {
        // Passes 0 to 3 are active unkept, active kept, inactive unkept and inactive kept; without
        // inactive ones the search ends after pass 1. Within a pass the oldest match wins.
        bool wantKept = pass % 2 == 1;
        bool wantActive = pass < 2;
        for (GameObject* g : S().objects)
            if (!g->destroyed_ && g->name == name && g->kept_ == wantKept &&
                g->activeInHierarchy_ == wantActive)
                return g;
    }
    return nullptr;
}

void World::RunStarts() {
    State& s = S();
    if (s.startQueue.empty()) return;
    std::vector<Component*> queue;
    // Swapped out first, so a component queued by a Start waits for the next call.
    queue.swap(s.startQueue);
    std::vector<Component*> keep;
    for (Component* c : queue) {
        if (c->isDestroyed() || c->started_) {
            c->inStartQueue_ = false;
            continue;
        }
        if (!c->isActiveAndEnabled()) {
            // Not ready yet: inStartQueue_ stays true, so it cannot be queued twice, and it goes
            // back ahead of newcomers below.
            keep.push_back(c);
            continue;
        }
        c->started_ = true;
        c->inStartQueue_ = false;
        c->Start();
    }
    s.startQueue.insert(s.startQueue.begin(), keep.begin(), keep.end());
}

void World::RunUpdates() {
    auto& list = S().updaters;
    // Indexing copes with an Update that attaches components and grows the list; a newcomer is
    // skipped until its Start has run.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
        c->Update();
    }
}

void World::RunLateUpdates() {
    auto& list = S().lateUpdaters;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
        c->LateUpdate();
    }
}

// OnDisable still sees a live component. destroyed_ is set before OnDestroy, so a nested teardown
// of the same component returns at once. One that never awoke gets no OnDestroy.
void WorldInternals::TeardownComponent(Component* c) {
    if (c->isDestroyed()) return;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    Sequences::StopAll(c);
    Sequences::CancelAllInvokes(c);
    bool awoken = c->awoken_;
    c->destroyed_ = true;
    if (awoken) c->OnDestroy();
}

void WorldInternals::DestroyObjectNow(GameObject* root) {
    if (root->isDestroyed()) return;
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(t->gameObject());
        // Pushed in reverse so that the stack yields siblings in their own order, parents before
        // children.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    // The whole subtree is flagged before its first callback, so a callback sees the related
    // objects as destroyed whatever the order.
    for (GameObject* g : subtree) g->destroyed_ = true;
    for (GameObject* g : subtree)
        for (size_t i = 1; i < g->components().size(); ++i) TeardownComponent(g->components()[i]);
    // Unlinked from a surviving parent, whose child list would otherwise point at freed memory
    // after Compact.
    if (root->transform()->parent()) root->transform()->SetParent(nullptr, false);
    S().needsCompaction = true;
}

void WorldInternals::DestroyComponentNow(Component* c) {
    if (c->isDestroyed() || dynamic_cast<Transform*>(c)) return;
    TeardownComponent(c);
    S().needsCompaction = true;
    if (GameObject* g = c->gameObject()) S().lostComponents.push_back(RefBase(g));
}

void WorldInternals::Compact() {
    State& s = S();
    if (!s.needsCompaction) return;
    s.needsCompaction = false;
    auto dead = [](Component* c) { return c->isDestroyed(); };
    s.updaters.erase(std::remove_if(s.updaters.begin(), s.updaters.end(), dead), s.updaters.end());
    s.lateUpdaters.erase(std::remove_if(s.lateUpdaters.begin(), s.lateUpdaters.end(), dead),
                         s.lateUpdaters.end());
    s.startQueue.erase(std::remove_if(s.startQueue.begin(), s.startQueue.end(), dead), s.startQueue.end());
    // Only objects that lost a component are tidied: a walk over every object's components made each
    // destruction cost as much as the whole world.
    std::vector<RefBase> touched;
    touched.swap(s.lostComponents);
    for (const RefBase& r : touched) {
        auto* g = static_cast<GameObject*>(r.GetObject());
        if (!g || g->isDestroyed()) continue;
        auto& comps = g->components_;
        // The plain pointers go first: `dead` reads each component, which must happen before
        // owned_ lets it go.
        comps.erase(std::remove_if(comps.begin(), comps.end(), dead), comps.end());
        auto& owned = g->owned_;
        owned.erase(std::remove_if(owned.begin(), owned.end(), [](auto& c) { return c->isDestroyed(); }),
                    owned.end());
    }
    s.objects.erase(
        std::remove_if(s.objects.begin(), s.objects.end(), [](GameObject* g) { return g->isDestroyed(); }),
        s.objects.end());
    // Delete destroyed objects; keep them alive until every one is unlinked. Creation order stays.
    std::vector<std::unique_ptr<GameObject>> doomed;
    // kept++ runs for each live entry, moved or not. With A, dead B and C, A stays, B goes to
    // doomed, C moves from index 2 to 1, and resize(2) drops the empty tail.
    size_t kept = 0;
    for (size_t i = 0; i < s.owned.size(); ++i) {
        if (s.owned[i]->isDestroyed())
            doomed.push_back(std::move(s.owned[i]));
        else if (kept++ != i)
            s.owned[kept - 1] = std::move(s.owned[i]);
    }
    s.owned.resize(kept);
    doomed.clear();
}

void World::RunDestroys() {
    State& s = S();
    if (!s.delayed.empty()) {
        for (size_t i = 0; i < s.delayed.size();) {
            // The small tolerance lets 2.4999995 count for a due time of 2.5. Erasing shifts the
            // next entry to i, so i does not advance.
            if (Time::time >= s.delayed[i].due - 1e-6) {
                s.destroyQueue.push_back(s.delayed[i].target);
                s.delayed.erase(s.delayed.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    // Callbacks may call Destroy again; requests without a delay are handled in this same call,
    // round by round, before anything is freed.
    while (!s.destroyQueue.empty()) {
        std::vector<RefBase> queue;
        queue.swap(s.destroyQueue);
        for (const RefBase& r : queue) {
            Object* o = r.GetObject();
            if (auto* g = dynamic_cast<GameObject*>(o))
                W::DestroyObjectNow(g);
            else if (auto* c = dynamic_cast<Component*>(o))
                W::DestroyComponentNow(c);
        }
    }
    W::Compact();
}

void World::DestroySceneObjects() {
    State& s = S();
    // Roots are gathered first because the callbacks may create objects and so change s.objects
    // while it is walked.
    std::vector<GameObject*> roots;
    for (GameObject* g : s.objects)
        if (!g->isDestroyed() && !g->kept_ && !g->transform()->parent()) roots.push_back(g);
    for (GameObject* g : roots) W::DestroyObjectNow(g);
    W::Compact();
    s.copiesMade.clear();
}

void World::DestroyEverything() {
    State& s = S();
    std::vector<GameObject*> roots;
    for (GameObject* g : s.objects)
        if (!g->isDestroyed() && !g->transform()->parent()) roots.push_back(g);
    for (GameObject* g : roots) W::DestroyObjectNow(g);
    W::Compact();
    // Cleared after the teardown, since its callbacks may have queued more.
    s.destroyQueue.clear();
    s.delayed.clear();
    s.startQueue.clear();
    s.batch.clear();
    s.batchDepth = 0;
    s.activeScene = 1;
    s.copiesMade.clear();
}

int World::activeScene() {
    return S().activeScene;
}
void World::SetActiveScene(int sceneId) {
    S().activeScene = sceneId;
}

namespace {
struct TeardownInstaller {
    TeardownInstaller() {
        SetObjectTeardown([] { World::DestroyEverything(); });
    }
} teardownInstaller;
}  // namespace

}  // namespace engine
