#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Physics.h"

namespace engine {

class BoxCollider;
class GameObject;
class RigidBody;
class Transform;

// The Bullet world behind Physics: one collision object per physics-bearing game object (its
// enabled colliders and its body). Bullet types stay inside PhysicsWorld.cpp.
class PhysicsWorld {
  public:
    static PhysicsWorld& Get();
    PhysicsWorld();
    ~PhysicsWorld();

    void AddCollider(BoxCollider* c);
    void RemoveCollider(BoxCollider* c);
    void AddBody(RigidBody* b);
    void RemoveBody(RigidBody* b);

    void Step(float dt);
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 int layerMask);
    // The body's current velocities as Bullet has them (zero when it is not in the world).
    Vec3 LinearVelocity(const RigidBody* b) const;
    Vec3 AngularVelocity(const RigidBody* b) const;
    void Clear();
    // A collider's centre or size was set through its setters: ray casts see it at once.
    void CollidersChanged() { collidersChanged_ = true; }
    // A transform with colliders at or below it changed (Transform reports it): their boxes are
    // recomputed by the next ray cast or step.
    void TransformMoved(const Transform* t);

    struct Entry;
    struct Bullet;

  private:
    Entry* EntryOf(GameObject* g);
    Entry* FindEntry(const GameObject* g) const;
    void DropEntryIfEmpty(Entry* e);
    void Sync(Entry& e);
    void Build(Entry& e);
    void Unbuild(Entry& e);
    void ApplyBodyParams(Entry& e, float dt);
    void PullBack(Entry& e);
    void FindContacts();
    void DeliverContacts();

    std::unique_ptr<Bullet> bullet_;
    std::vector<std::unique_ptr<Entry>> entries_;
    // Every enabled collider with its world box as last computed, for ray casts.
    struct RayBox {
        Vec3 center{0};
        float radius = 0;
        Vec3 axis[3];
        Vec3 half{0};
        Vec3 fromCenter{0}, fromSize{0};
        bool queued = false;  // in moved_: its transform changed since the box was computed
    };
    // Recomputes the boxes whose transforms moved; with `force` (each step) or after a setter, also
    // those whose centre or size fields changed.
    void RefreshBoxes(bool force);
    void ComputeBox(size_t i);
    void Queue(size_t i);
    int BoxIndex(const BoxCollider* c) const;
    std::vector<BoxCollider*> colliders_;
    std::vector<RayBox> boxes_;
    std::vector<uint32_t> moved_;  // boxes to recompute, each once
    bool collidersChanged_ = true;
    uint32_t nextId_ = 1;

    struct Pair {
        uint64_t key;
        Entry* a;
        Entry* b;
        int childA, childB;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    std::vector<uint64_t> touching_;  // pairs touching after the last step, sorted
    std::vector<Pair> current_;
    std::vector<uint64_t> currentKeys_;
    struct Report {
        RefBase a, colliderA, b, colliderB;
        bool trigger;
    };
    std::vector<Report> reports_;
};

}  // namespace engine
