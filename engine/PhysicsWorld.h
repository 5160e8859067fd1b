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
    std::vector<BoxCollider*> colliders_;  // every enabled collider, for ray casts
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
