#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Reflection.h"

namespace engine {

// Owns every live object, keeps creation order, runs deferred destruction and the per-frame calls.
class World {
  public:
    // A new empty, active object (Awake/OnEnable of components added later run at once).
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // Copies an object tree; references inside the tree point into the copy. Awake/OnEnable run at once.
    static GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
    static GameObject* Instantiate(GameObject* original, const Vec3& position, const Quat& rotation,
                                   Transform* parent = nullptr);
    // Makes an object from a prefab of the content folder; null (and an error line) when it is missing.
    static GameObject* Instantiate(const PrefabRef& prefab, Transform* parent = nullptr);

    // A copy named after its template with "_" and its 1-based number among the copies of that
    // template made since the scene loaded ("Coin_1", "Coin_2", ...), so scripts can tell copies apart.
    static GameObject* InstantiateNumbered(GameObject* original, Transform* parent = nullptr);
    static GameObject* InstantiateNumbered(const PrefabRef& prefab, Transform* parent = nullptr);

    // Marks an object (with its children) or a component for removal at the end of the frame,
    // or after `delay` seconds of game time.
    static void Destroy(Object* target, double delay = 0);
    static void Destroy(const RefBase& target, double delay = 0) { Destroy(target.GetObject(), delay); }
    // Keeps a root object (and its children) across scene loads.
    static void DontDestroyOnLoad(GameObject* object);
    // The life of a long-lived component: the first one created becomes `instance` and its object is
    // kept across scene loads; a later copy destroys its own object, and the call answers false.
    template <class T>
    static bool KeepFirst(Ref<T>& instance, T* self) {
        if (instance && instance.get() != self) {
            Destroy(self->gameObject());
            return false;
        }
        instance = self;
        DontDestroyOnLoad(self->gameObject());
        return true;
    }

    static const std::vector<GameObject*>& Objects();
    // First live object of that name: active scene before kept objects, active before inactive.
    static GameObject* FindByName(const std::string& name, bool includeInactive = true);

    // Frame steps used by the frame loop.
    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    static void RunDestroys();
    // Destroys every object that is not kept (a scene change), with their callbacks.
    static void DestroySceneObjects();
    static void DestroyEverything();

    static int activeScene();
    static void SetActiveScene(int sceneId);

    // Objects created between BeginBatch and EndBatch get Awake/OnEnable only at EndBatch, in
    // creation order (scene and prefab loading applies all fields first).
    static void BeginBatch();
    static void EndBatch();

    // Internal bookkeeping used by GameObject.
    static void OnComponentAttached(Component* c);
    static void Activate(GameObject* object);
    static void Deactivate(GameObject* object);
    static void EnableComponent(Component* c);
    static void DisableComponent(Component* c);

  private:
    static GameObject* Numbered(GameObject* copy);
};

}  // namespace engine
