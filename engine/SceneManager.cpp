/*
 * Keeps at most one pending scene change and carries it out in a later frame, so the code that
 * asks for a scene goes on running in the old one. Load calls go through Request, which fills the
 * slot; ProcessPending empties it once its frame has come, clears the old scene, builds the new
 * one and tells the listeners. All of this lives in one SceneState, which Reset replaces as a
 * whole.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ProcessState.h"
#include "engine/SceneBuilder.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {
struct Listener {
    RefBase owner;
    std::function<void(const std::string&)> fn;
};
struct Pending {
    std::string name;
    uint64_t effectiveFrame = 0;
    std::shared_ptr<AsyncLoad> async;
};
struct SceneState {
    std::string active;
    bool hasPending = false;
    Pending pending;
    std::vector<Listener> listeners;
    std::vector<std::string> errors;
    int loads = 0;
    int nextSceneId = 2;
};
SceneState& SS() {
    static SceneState s;
    return s;
}

// A request for another scene replaces the pending one, while a repeat leaves its due frame
// unmoved. Asked in frame 10, a delay of 1 falls due in frame 11 and a delay of 2 in frame 12.
void Request(const std::string& name, uint64_t delayFrames, std::shared_ptr<AsyncLoad> async) {
    SceneState& s = SS();
    if (s.hasPending && s.pending.name == name) return;
    s.hasPending = true;
    s.pending = {name, Time::frameCount + delayFrames, std::move(async)};
}
}  // namespace

void SceneManager::LoadScene(const std::string& name) {
    Request(name, 1, nullptr);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    SceneState& s = SS();
    if (s.hasPending && s.pending.name == name)
        return s.pending.async ? s.pending.async : std::make_shared<AsyncLoad>();
    auto op = std::make_shared<AsyncLoad>();
    op->scene = name;
    Request(name, 2, op);
    return op;
}

const std::string& SceneManager::activeSceneName() {
    return SS().active;
}
bool SceneManager::IsPending(const std::string& name) {
    return SS().hasPending && SS().pending.name == name;
}
bool SceneManager::HasPending() {
    return SS().hasPending;
}
int SceneManager::loadCount() {
    return SS().loads;
}

void SceneManager::AddSceneLoaded(Component* owner, std::function<void(const std::string&)> fn) {
    SS().listeners.push_back({RefBase(owner), std::move(fn)});
}

const std::vector<std::string>& SceneManager::lastLoadErrors() {
    return SS().errors;
}

void SceneManager::ProcessPending() {
    SceneState& s = SS();
    if (!s.hasPending || Time::frameCount < s.pending.effectiveFrame) return;
    // The slot is emptied before the load runs, so a scene asked for by a listener is kept for a
    // later frame.
    Pending p = std::move(s.pending);
    s.hasPending = false;
    World::DestroySceneObjects();
    // The store's log is folded into its file here, where a frame may take longer, not in a commit.
    SettingsStore::Current().Checkpoint(SettingsStore::kCheckpointPages);
    World::SetActiveScene(s.nextSceneId++);
    s.active = p.name;
    s.loads++;
    auto result = SceneBuilder::LoadSceneFile(p.name);
    // Errors do not stop the load: the async handle and the listeners are served as after a clean
    // one.
    s.errors = result.errors;
    for (auto& e : result.errors) Log::Error(e);
    if (p.async) {
        p.async->progress = 1;
        p.async->isDone = true;
    }
    // Listeners run from a copy because a callback may add one, which can move the vector's
    // storage.
    auto listeners = s.listeners;
    for (auto& l : listeners)
        if (l.owner.GetObject()) l.fn(p.name);
    auto& ls = s.listeners;
    ls.erase(std::remove_if(ls.begin(), ls.end(), [](const Listener& l) { return !l.owner.GetObject(); }),
             ls.end());
}

void SceneManager::Reset() {
    SS() = SceneState{};
}

static StaticReset sceneReset("SceneManager", &SceneManager::Reset);

}  // namespace engine
