/*
 * Keeps one Bullet collision object for each game object that has colliders or a body, and answers
 * ray casts without Bullet, from its own list of oriented boxes. Step works in a fixed order:
 * refresh the boxes, Sync each entry, apply body parameters, simulate, PullBack the new poses,
 * find contacts and deliver them. Change stamps and saved field values decide what is pushed to
 * Bullet, so an unchanged entry costs little. Entries are owned here, while colliders, bodies and
 * game objects are only pointed to and have to be removed before they are freed.
 */
#include "engine/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/RigidBody.h"
#include "engine/Transform.h"

namespace engine {
namespace {
// Colliders count as touching up to this separation (flush faces touch).
constexpr float kTouchDistance = 0.001f;
// A ray origin this close to a box's surface counts as inside it.
constexpr float kInsideSlop = 1e-5f;
// Floor for the half extents given to Bullet, so a box with zero size or scale keeps some volume.
// Ray casts use the size without this floor.
constexpr float kMinHalfExtent = 1e-4f;
const btVector3 kGravity(0, -9.81f, 0);

btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
Vec3 ToVec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
// Quat takes w first and btQuaternion takes it last, so the argument order differs between the two
// directions.
Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// Bullet's damping d scales velocity by (1 - d)^dt; this makes the step factor 1 / (1 + drag * dt).
float DampingFor(float drag, float dt) {
    // Written as !(x > 0) so that NaN also gives no damping. Drag 2 with dt 0.02 gives 1 -
    // 1.04^-50, about 0.859, and Bullet's factor 0.141^0.02 is then about 0.962, which is 1 /
    // 1.04.
    if (!(drag > 0) || !(dt > 0)) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// All bits of FreezeAll must be set. A body with fewer stays dynamic and is held by its linear and
// angular factors.
bool FullyFrozen(int constraints) {
    return (constraints & RigidbodyConstraints::FreezeAll) == RigidbodyConstraints::FreezeAll;
}
btVector3 LinearFactor(int c) {
    return btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1);
}
btVector3 AngularFactor(int c) {
    return btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1);
}

// The absolute value makes a mirrored scale usable: size 2 at scale -3 gives a half extent of 3.
Vec3 HalfExtents(const Vec3& size, const Vec3& scale) {
    return glm::max(glm::abs(size * scale) * 0.5f, Vec3(kMinHalfExtent));
}

std::unique_ptr<btBoxShape> MakeBox(const Vec3& half) {
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The default margin is larger than a thin box; keep the outer extents exact.
    float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.01 limits the margin to 0.005, so the core box inside the margin
    // keeps a positive size.
    box->setMargin(std::min(box->getMargin(), smallest * 0.5f));
    return box;
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// Member order matters: the world holds pointers to the four members above it, so it must be built
// after them and destroyed before them. The empty shape is shared by bodies without colliders.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape empty;
    Bullet() {
        world.setGravity(kGravity);
        // Resting frozen bodies keep their boxes; everything else is active and updated.
        world.setForceUpdateAllAabbs(false);
    }
};

// One game object's part of the world. The saved values below (snaps, mass, drag, constraints and
// the rest) are compared with the live components to find out what changed since Bullet was last
// told.
struct PhysicsWorld::Entry {
    uint32_t id = 0;
    GameObject* object = nullptr;
    RigidBody* body = nullptr;
    std::vector<BoxCollider*> colliders;

    std::unique_ptr<btCollisionObject> co;  // a btRigidBody when the object has a body
    std::unique_ptr<btCollisionShape> shape;
    // The boxes themselves, which Bullet only points to. A single collider uses its box directly
    // and leaves shape null; with several, shape is the compound that refers to them.
    std::vector<std::unique_ptr<btBoxShape>> children;
    bool built = false;
    bool needsBuild = true;
    bool kinematic = false;  // a body with every axis frozen: moved only by code
    uint64_t stamp = 0;      // transform change stamp last exchanged
    Vec3 scale{1};
    Vec3 offset{0};  // a single collider's centre, scaled, in the object's frame
    // The pose last exchanged with Bullet in either direction; PullBack compares with it to skip
    // bodies that did not move.
    btTransform synced;

    struct ColliderSnap {
        Vec3 center, size;
        bool trigger;
        bool operator==(const ColliderSnap&) const = default;
    };
    std::vector<ColliderSnap> snaps;
    float mass = 0, drag = -1, angularDrag = -1, dampDt = -1;
    int constraints = -1;
    bool useGravity = false;
    bool warnedMass = false;

    btRigidBody* rigid() const { return body ? static_cast<btRigidBody*>(co.get()) : nullptr; }
};

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
    Clear();
}

PhysicsWorld::Entry* PhysicsWorld::FindEntry(const GameObject* g) const {
    for (auto& e : entries_)
        if (e->object == g) return e.get();
    return nullptr;
}

PhysicsWorld::Entry* PhysicsWorld::EntryOf(GameObject* g) {
    if (Entry* e = FindEntry(g)) return e;
    auto e = std::make_unique<Entry>();
    // Ids are not reused until Clear, so an object whose entry was dropped and made again counts
    // as new, and its contacts are reported afresh.
    e->id = nextId_++;
    e->object = g;
    entries_.push_back(std::move(e));
    return entries_.back().get();
}

void PhysicsWorld::DropEntryIfEmpty(Entry* e) {
    if (!e->colliders.empty() || e->body) return;
    Unbuild(*e);
    entries_.erase(std::find_if(entries_.begin(), entries_.end(), [e](auto& p) { return p.get() == e; }));
}

// rayBox is checked against the list before it is believed. Clear empties the list without
// resetting the colliders' numbers, and such a stale number gives -1 here unless its slot holds
// this very collider.
int PhysicsWorld::BoxIndex(const BoxCollider* c) const {
    int i = c->rayBox;
    return i >= 0 && static_cast<size_t>(i) < colliders_.size() && colliders_[static_cast<size_t>(i)] == c
               ? i
               : -1;
}

void PhysicsWorld::AddCollider(BoxCollider* c) {
    if (!c->gameObject()) return;
    if (BoxIndex(c) >= 0) return;
    c->rayBox = static_cast<int>(colliders_.size());
    // colliders_ and boxes_ run in parallel, index for index, and rayBox is the link back. The
    // three have to change together.
    colliders_.push_back(c);
    boxes_.emplace_back();
    // The new box holds no real values yet; queueing it makes the next refresh compute it.
    Queue(boxes_.size() - 1);
    collidersChanged_ = true;
    c->transform()->AddPhysicsCollider(1);
    Entry* e = EntryOf(c->gameObject());
    e->colliders.push_back(c);
    e->needsBuild = true;
}

void PhysicsWorld::RemoveCollider(BoxCollider* c) {
    const int index = BoxIndex(c);
    if (index < 0) return;
    const auto at = static_cast<size_t>(index);
    // Later boxes move down one place, in the queue too; the scan order stays the order of joining.
    moved_.erase(std::remove(moved_.begin(), moved_.end(), static_cast<uint32_t>(at)), moved_.end());
    // Removing box 2 from the queue {1, 2, 4} leaves {1, 3}: the entry itself goes, and higher
    // indices follow their boxes down.
    for (uint32_t& i : moved_)
        if (i > at) --i;
    boxes_.erase(boxes_.begin() + index);
    colliders_.erase(colliders_.begin() + index);
    for (size_t i = at; i < colliders_.size(); ++i) colliders_[i]->rayBox = static_cast<int>(i);
    c->rayBox = -1;
    c->transform()->AddPhysicsCollider(-1);
    if (Entry* e = FindEntry(c->gameObject())) {
        e->colliders.erase(std::remove(e->colliders.begin(), e->colliders.end(), c), e->colliders.end());
        e->needsBuild = true;
        DropEntryIfEmpty(e);
    }
}

void PhysicsWorld::AddBody(RigidBody* b) {
    if (!b->gameObject()) return;
    Entry* e = EntryOf(b->gameObject());
    if (e->body == b) return;
    e->body = b;
    e->needsBuild = true;
}

void PhysicsWorld::RemoveBody(RigidBody* b) {
    Entry* e = b->gameObject() ? FindEntry(b->gameObject()) : nullptr;
    if (!e || e->body != b) return;
    // Keep the motion for a later re-enable, as a body that was switched off would.
    if (btRigidBody* rb = e->rigid()) {
        // A velocity that was set but not yet applied wins over the one Bullet has.
        if (!b->hasPendingVelocity) b->pendingVelocity = ToVec(rb->getLinearVelocity());
        if (!b->hasPendingAngularVelocity) b->pendingAngularVelocity = ToVec(rb->getAngularVelocity());
        b->hasPendingVelocity = b->hasPendingAngularVelocity = true;
    }
    Unbuild(*e);
    e->body = nullptr;
    e->needsBuild = true;
    DropEntryIfEmpty(e);
}

void PhysicsWorld::Unbuild(Entry& e) {
    if (e.co && bullet_) {
        if (e.body)
            bullet_->world.removeRigidBody(e.rigid());
        else
            bullet_->world.removeCollisionObject(e.co.get());
    }
    // The collision object points to its shape, and a compound to its children, so they are
    // released in that order, after the object has left the world.
    e.co.reset();
    e.shape.reset();
    e.children.clear();
    e.built = false;
}

// Makes the Bullet object from the current components. Expects Unbuild to have run, since child
// boxes are appended, and e.scale to be up to date, since it is baked into the box sizes.
void PhysicsWorld::Build(Entry& e) {
    Transform* t = e.object->transform();
    e.snaps.clear();
    bool allTriggers = !e.colliders.empty();
    for (BoxCollider* c : e.colliders) {
        e.snaps.push_back({c->center, c->size, c->isTrigger});
        allTriggers = allTriggers && c->isTrigger;
    }

    btCollisionShape* shape = &bullet_->empty;
    e.offset = Vec3(0);
    // A single box is used as it is, with its centre moved into e.offset, so a body turns about
    // that centre. With several, the compound keeps the object's origin and places each child
    // locally; its child numbers follow the order of e.colliders, which FindContacts relies on.
    if (e.colliders.size() == 1) {
        e.children.push_back(MakeBox(HalfExtents(e.colliders[0]->size, e.scale)));
        shape = e.children.back().get();
        e.offset = e.colliders[0]->center * e.scale;
    } else if (e.colliders.size() > 1) {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(e.colliders.size()));
        for (BoxCollider* c : e.colliders) {
            e.children.push_back(MakeBox(HalfExtents(c->size, e.scale)));
            btTransform local(btQuaternion::getIdentity(), ToBt(c->center * e.scale));
            compound->addChildShape(local, e.children.back().get());
        }
        shape = compound.get();
        e.shape = std::move(compound);
    }

    Quat r = t->rotation();
    Vec3 p = t->position();
    // The pose is that of the shape's centre. An unrotated object at (1, 0, 0) with one collider
    // centred at (0, 2, 0) and scale 1 gives (1, 2, 0). A position that is not finite is replaced
    // by the origin, keeping NaN out of Bullet.
    btTransform pose(ToBt(r), ToBt(Finite(p) ? p + r * e.offset : Vec3(0)));

    if (e.body) {
        RigidBody* b = e.body;
        float mass = b->mass;
        if (!(mass > 0) || !std::isfinite(mass)) {
            if (!e.warnedMass)
                Log::Warning("RigidBody on '" + e.object->Path() + "': mass " + std::to_string(mass) +
                             " is not positive; using 1");
            e.warnedMass = true;
            mass = 1;
        }
        e.kinematic = FullyFrozen(b->constraints);
        btVector3 inertia(0, 0, 0);
        // Without a collider there is no box to take inertia from, so the body gets that of a
        // solid cube of side 1: mass / 6 about each axis.
        if (e.colliders.empty())
            inertia = btVector3(1, 1, 1) * (mass / 6);
        else
            shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(e.kinematic ? 0 : mass, nullptr, shape,
                                                      e.kinematic ? btVector3(0, 0, 0) : inertia);
        info.m_startWorldTransform = pose;
        auto rb = std::make_unique<btRigidBody>(info);
        // Mass 0 makes Bullet mark the body as static; the flag is exchanged for the kinematic one
        // because code may still move it.
        if (e.kinematic)
            rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        // Without this flag addRigidBody would overwrite the body's own gravity with the world's,
        // and useGravity = false would have no effect.
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(b->useGravity && !e.kinematic ? kGravity : btVector3(0, 0, 0));
        rb->setLinearFactor(LinearFactor(b->constraints));
        rb->setAngularFactor(AngularFactor(b->constraints));
        rb->setActivationState(DISABLE_DEACTIVATION);
        // The field's own value is saved, not the 1 that may stand in for it, so ApplyBodyParams
        // reacts to a change of the field and not to the substitution.
        e.mass = b->mass;
        e.constraints = b->constraints;
        e.useGravity = b->useGravity;
        e.drag = e.angularDrag = e.dampDt = -1;  // damping is set with the step's dt
        e.co = std::move(rb);
    } else {
        e.co = std::make_unique<btCollisionObject>();
        e.co->setCollisionShape(shape);
        e.co->setWorldTransform(pose);
        e.co->setCollisionFlags(e.co->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        // Counts the collider as active. Bullet skips a pair when both sides are inactive, so a
        // resting frozen body would otherwise get no contact with it.
        e.co->setActivationState(DISABLE_DEACTIVATION);
    }
    // The flag covers the whole object, so it is set only if every collider is a trigger. One
    // solid collider among several makes the object respond to contacts as a whole.
    if (allTriggers)
        e.co->setCollisionFlags(e.co->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // FindContacts gets back to the entry through this pointer. The address is stable because
    // entries_ holds unique_ptrs, so growing the vector does not move an entry.
    e.co->setUserPointer(&e);
    // Bodies, frozen ones included, pair with everything. Objects without a body leave out
    // StaticFilter and so never pair with each other.
    if (e.body)
        bullet_->world.addRigidBody(e.rigid(), btBroadphaseProxy::DefaultFilter,
                                    btBroadphaseProxy::AllFilter);
    else
        bullet_->world.addCollisionObject(e.co.get(), btBroadphaseProxy::StaticFilter,
                                          btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    e.synced = pose;
    e.built = true;
    e.needsBuild = false;
}

// Brings the Bullet object in line with the transform and components. A new scale or changed
// collider fields need a rebuild, because sizes are baked into the shapes; a plain move only needs
// a new pose.
void PhysicsWorld::Sync(Entry& e) {
    Transform* t = e.object->transform();
    uint64_t stamp = t->ChangeStamp();
    bool moved = !e.built || stamp != e.stamp;
    bool rebuild = e.needsBuild;
    if (moved) {
        Vec3 scale = t->lossyScale();
        if (scale != e.scale) rebuild = true;
        e.scale = scale;
    }
    // A plain write to center, size or isTrigger raises no flag, so the saved copies are compared
    // here. The loop ends at the first difference.
    if (!rebuild) {
        if (e.snaps.size() != e.colliders.size()) rebuild = true;
        for (size_t i = 0; i < e.colliders.size() && !rebuild; ++i) {
            const BoxCollider* c = e.colliders[i];
            rebuild = !(e.snaps[i] == Entry::ColliderSnap{c->center, c->size, c->isTrigger});
        }
    }
    // Mass 0 and the kinematic flag are fixed in Build, so going between fully frozen and free
    // needs a rebuild. Other constraint changes are left to ApplyBodyParams.
    if (e.body && e.built && FullyFrozen(e.body->constraints) != e.kinematic) rebuild = true;

    if (rebuild) {
        btVector3 v(0, 0, 0), w(0, 0, 0);
        bool carry = false;
        if (btRigidBody* rb = e.rigid(); rb && !e.kinematic) {
            v = rb->getLinearVelocity();
            w = rb->getAngularVelocity();
            carry = true;
        }
        Unbuild(e);
        Build(e);
        // Speed is carried over only from a free body to a free body, and the new factors remove
        // the part along axes that are now frozen.
        if (carry && !e.kinematic) {
            btRigidBody* rb = e.rigid();
            rb->setLinearVelocity(v * rb->getLinearFactor());
            rb->setAngularVelocity(w * rb->getAngularFactor());
        }
        e.stamp = stamp;
        return;
    }
    if (!moved) {
        // A frozen body that code did not move this frame rests: Bullet skips it, while its pairs
        // with anything awake (free bodies, moved bodies, static colliders) are still checked.
        if (e.kinematic && e.co->getActivationState() != ISLAND_SLEEPING)
            e.co->forceActivationState(ISLAND_SLEEPING);
        return;
    }
    // Ends the sleep forced on a resting frozen body above; Bullet updates the bounding boxes of
    // active objects only, so the new pose would otherwise go unnoticed.
    if (e.kinematic) e.co->forceActivationState(DISABLE_DEACTIVATION);
    Quat r = t->rotation();
    Vec3 p = t->position();
    // Bullet keeps the last finite pose. The stamp is not stored, so the next step tries again.
    if (!Finite(p)) return;
    btTransform pose(ToBt(r), ToBt(p + r * e.offset));
    e.co->setWorldTransform(pose);
    // A moved body keeps its velocity; a frozen one gets none from the jump.
    if (btRigidBody* rb = e.rigid()) rb->setInterpolationWorldTransform(pose);
    e.synced = pose;
    e.stamp = stamp;
}

// Hands over changed body settings, then the motion requested since the last step. The order
// counts: constraints come before velocities so that the new factors filter them, and mass before
// the impulse so that the new mass divides it.
void PhysicsWorld::ApplyBodyParams(Entry& e, float dt) {
    RigidBody* b = e.body;
    btRigidBody* rb = e.rigid();
    if (!b || !rb) return;
    // Damping is derived from dt as well, so a change in frame time requires new values even when
    // both drags stay the same.
    if (b->drag != e.drag || b->angularDrag != e.angularDrag || dt != e.dampDt) {
        rb->setDamping(DampingFor(b->drag, dt), DampingFor(b->angularDrag, dt));
        e.drag = b->drag;
        e.angularDrag = b->angularDrag;
        e.dampDt = dt;
    }
    if (!e.kinematic) {
        if (b->useGravity != e.useGravity) {
            rb->setGravity(b->useGravity ? kGravity : btVector3(0, 0, 0));
            e.useGravity = b->useGravity;
        }
        if (b->constraints != e.constraints) {
            rb->setLinearFactor(LinearFactor(b->constraints));
            rb->setAngularFactor(AngularFactor(b->constraints));
            // Factors only filter new impulses; a frozen axis must also lose the speed it had.
            rb->setLinearVelocity(rb->getLinearVelocity() * rb->getLinearFactor());
            rb->setAngularVelocity(rb->getAngularVelocity() * rb->getAngularFactor());
            e.constraints = b->constraints;
        }
        // A mass that is not positive and finite is ignored here, and the body goes on with the
        // one Bullet already has.
        if (b->mass != e.mass && b->mass > 0 && std::isfinite(b->mass)) {
            btVector3 inertia(1, 1, 1);
            if (e.colliders.empty())
                inertia *= b->mass / 6;
            else
                rb->getCollisionShape()->calculateLocalInertia(b->mass, inertia);
            rb->setMassProps(b->mass, inertia);
            // setMassProps changes only the local inertia; the world-space tensor used for turning
            // is derived from it and has to be computed again.
            rb->updateInertiaTensor();
            e.mass = b->mass;
        }
        if (b->hasPendingVelocity) rb->setLinearVelocity(ToBt(b->pendingVelocity) * rb->getLinearFactor());
        if (b->hasPendingAngularVelocity)
            rb->setAngularVelocity(ToBt(b->pendingAngularVelocity) * rb->getAngularFactor());
        // Added after the velocities, which would otherwise overwrite it. An impulse of 10 on mass
        // 2 adds 5 to the speed along a free axis.
        if (b->pendingImpulse != Vec3(0)) rb->applyCentralImpulse(ToBt(b->pendingImpulse));
    }
    // Cleared for frozen bodies too, so motion requested while frozen is dropped and does not
    // burst out when the body is freed.
    b->hasPendingVelocity = b->hasPendingAngularVelocity = false;
    b->pendingImpulse = Vec3(0);
}

void PhysicsWorld::PullBack(Entry& e) {
    if (!e.body || e.kinematic || !e.built) return;
    const btTransform& w = e.co->getWorldTransform();
    // A body at rest leaves its transform untouched, so nothing that depends on the transform has
    // to be updated.
    if (w == e.synced) return;
    e.synced = w;
    Quat r = ToQuat(w.getRotation());
    Transform* t = e.object->transform();
    // Reverses the shift made in Build: pose (1, 2, 0) with offset (0, 2, 0) and no rotation gives
    // position (1, 0, 0).
    t->SetPositionAndRotation(ToVec(w.getOrigin()) - r * e.offset, r);
    // Read after the write, so the next Sync does not take this for a move made by code and push
    // the pose back.
    e.stamp = t->ChangeStamp();
}

// Turns Bullet's manifolds into one report for each pair of objects that was not touching after
// the previous simulated step. A lasting contact is reported once; a pair that parts and meets
// again is reported again.
void PhysicsWorld::FindContacts() {
    current_.clear();
    btCollisionDispatcher& d = bullet_->dispatcher;
    int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        int touching = -1;
        // A manifold can hold points that are still apart, so one has to be within kTouchDistance:
        // a gap of 0.0005 counts, 0.002 does not.
        for (int j = 0; j < points; ++j)
            if (m->getContactPoint(j).getDistance() <= kTouchDistance) {
                touching = j;
                break;
            }
        if (touching < 0) continue;
        auto* a = static_cast<Entry*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<Entry*>(m->getBody1()->getUserPointer());
        if (!a || !b || a == b) continue;
        const btManifoldPoint& pt = m->getContactPoint(touching);
        int ca = pt.m_index0, cb = pt.m_index1;
        // The lower id goes first, so a pair has the same key whichever way Bullet lists it: ids 7
        // and 3 give 3 * 2^32 + 7. The child numbers have to be swapped along.
        if (a->id > b->id) {
            std::swap(a, b);
            std::swap(ca, cb);
        }
        current_.push_back({(uint64_t(a->id) << 32) | b->id, a, b, ca, cb});
    }
    // Sorting puts equal keys side by side for unique and also leaves the keys in the order that
    // binary_search needs in the next step.
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());
    auto colliderOf = [](const Entry* e, int child) -> BoxCollider* {
        if (e->colliders.empty()) return nullptr;
        if (e->colliders.size() > 1 && child >= 0 && child < static_cast<int>(e->colliders.size()))
            return e->colliders[static_cast<size_t>(child)];
        return e->colliders[0];
    };
    currentKeys_.clear();
    for (const Pair& p : current_) {
        currentKeys_.push_back(p.key);
        if (std::binary_search(touching_.begin(), touching_.end(), p.key)) continue;
        bool trigger = (p.a->co->getCollisionFlags() | p.b->co->getCollisionFlags()) &
                       btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Reports hold object references instead of Entry pointers, because a handler may cause an
        // entry to be dropped while later reports are still waiting.
        reports_.push_back({RefBase(p.a->object), RefBase(colliderOf(p.a, p.childA)), RefBase(p.b->object),
                            RefBase(colliderOf(p.b, p.childB)), trigger});
    }
    touching_.swap(currentKeys_);
}

namespace {
void DeliverTo(GameObject* self, GameObject* other, BoxCollider* otherCollider, bool trigger) {
    // Tested for each side separately, since handlers on the first side may have destroyed or
    // deactivated the second. The other object may be inactive, but not destroyed.
    if (self->isDestroyed() || !self->activeInHierarchy() || other->isDestroyed()) return;
    Contact contact{other, otherCollider, other->tag, trigger};
    // A copy, so handlers may add or remove components. Disabled components are told as well; only
    // destroyed ones are skipped.
    std::vector<Component*> components = self->components();
    for (Component* c : components)
        if (!c->isDestroyed()) c->OnContactBegin(contact);
}
}  // namespace

void PhysicsWorld::DeliverContacts() {
    if (reports_.empty()) return;
    std::vector<Report> reports;
    // The list is taken out first, so a handler that leads to Clear or to new reports does not
    // change what is being walked.
    reports.swap(reports_);
    for (const Report& r : reports) {
        auto* a = static_cast<GameObject*>(r.a.GetObject());
        auto* b = static_cast<GameObject*>(r.b.GetObject());
        if (!a || !b) continue;
        DeliverTo(a, b, static_cast<BoxCollider*>(r.colliderB.GetObject()), r.trigger);
        DeliverTo(b, a, static_cast<BoxCollider*>(r.colliderA.GetObject()), r.trigger);
    }
}

void PhysicsWorld::Step(float dt) {
    if (entries_.empty()) {
        touching_.clear();
        return;
    }
    // Forced, so that plain writes to center and size, which nothing announces, reach the ray
    // boxes at least once a step.
    RefreshBoxes(true);
    if (!bullet_) bullet_ = std::make_unique<Bullet>();
    for (auto& e : entries_) {
        Sync(*e);
        ApplyBodyParams(*e, dt);
    }
    // With dt 0 transforms and settings are still pushed, but nothing moves and touching_ stays,
    // so contacts are not reported twice after a pause.
    if (dt > 0) {
        // A substep limit of 0 makes Bullet take a single step of exactly dt, which is the step
        // length DampingFor was given.
        bullet_->world.stepSimulation(dt, 0);
        for (auto& e : entries_) PullBack(*e);
        FindContacts();
    }
    DeliverContacts();
}

// Queues the boxes on this transform and below it, since moving a parent moves its children's
// colliders too. The collider counts let it stop early and pass over branches without colliders.
void PhysicsWorld::TransformMoved(const Transform* t) {
    // The registry's entry is compared: cheaper than typeid, which compares names.
    static const TypeInfo* const boxType = TypeRegistry::Find(std::type_index(typeid(BoxCollider)));
    int own = t->ownPhysicsColliders();
    for (Component* c : t->gameObject()->components()) {
        if (own <= 0) break;
        if (boxType ? c->Type() != boxType : typeid(*c) != typeid(BoxCollider)) continue;
        if (int i = BoxIndex(static_cast<BoxCollider*>(c)); i >= 0) {
            Queue(static_cast<size_t>(i));
            --own;
        }
    }
    if (t->physicsColliders() <= t->ownPhysicsColliders()) return;
    for (const Transform* child : t->children())
        if (child->physicsColliders() > 0) TransformMoved(child);
}

// The flag keeps an index from entering moved_ twice, however often its transform changes between
// refreshes.
void PhysicsWorld::Queue(size_t i) {
    if (boxes_[i].queued) return;
    boxes_[i].queued = true;
    moved_.push_back(static_cast<uint32_t>(i));
}

void PhysicsWorld::ComputeBox(size_t i) {
    const BoxCollider* c = colliders_[i];
    RayBox& box = boxes_[i];
    const Transform* t = c->transform();
    Vec3 scale = t->lossyScale();
    Quat r = t->rotation();
    box.center = t->position() + r * (c->center * scale);
    box.axis[0] = r * Vec3(1, 0, 0);
    box.axis[1] = r * Vec3(0, 1, 0);
    box.axis[2] = r * Vec3(0, 0, 1);
    box.half = glm::abs(c->size * scale) * 0.5f;
    // Radius of the sphere around the box, for the quick rejection in Raycast: half extents (1, 2,
    // 2) give 3.
    box.radius = glm::length(box.half);
    // The field values this box was made from; RefreshBoxes compares them to notice plain writes.
    box.fromCenter = c->center;
    box.fromSize = c->size;
}

void PhysicsWorld::RefreshBoxes(bool force) {
    // Between steps only transforms and the setters count (a plain field write waits for the step).
    if (force || collidersChanged_) {
        collidersChanged_ = false;
        for (size_t i = 0; i < colliders_.size(); ++i) {
            const BoxCollider* c = colliders_[i];
            const RayBox& box = boxes_[i];
            if (!box.queued && c->center == box.fromCenter && c->size == box.fromSize) continue;
            ComputeBox(i);
        }
    } else {
        for (uint32_t i : moved_) ComputeBox(i);
    }
    // Either branch has computed all the queued boxes by now, so the flags and the list are
    // cleared together.
    for (uint32_t i : moved_) boxes_[i].queued = false;
    moved_.clear();
}

// Goes through the boxes in joining order: first a cheap test against the surrounding sphere, then
// a slab test along the box's own axes. best shrinks with each hit, so boxes farther away drop out
// sooner.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           int layerMask) {
    float len = glm::length(direction);
    // The negated comparisons also turn away NaN, and a direction of almost no length cannot be
    // normalised. A maxDistance of 0 is accepted.
    if (!(maxDistance >= 0) || !(len > 1e-12f) || !Finite(origin)) return false;
    RefreshBoxes(false);
    Vec3 d = direction / len;
    int found = -1;
    float best = maxDistance;
    Vec3 bestNormal(0);
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const RayBox& box = boxes_[i];
        Vec3 w = box.center - origin;
        float along = glm::dot(w, d);
        float w2 = glm::dot(w, w);
        float r2 = box.radius * box.radius;
        // Skips spheres behind the origin, beside the ray or beyond best. With w (0, 3, 10), d (0,
        // 0, 1) and radius 2, the squared distance to the ray is 109 - 100 = 9, more than 4, so
        // the box is skipped.
        if (w2 > r2 && (along < 0 || w2 - along * along > r2 || along - box.radius > best)) continue;
        // The mask -1 lets every object through. With another mask, a layer outside 0 to 31 is
        // never hit, as it has no bit and the shift would be undefined.
        if (layerMask != -1) {
            int layer = colliders_[i]->gameObject()->layer;
            if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
        }
        float local[3], dir[3];
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            // Negated because w runs from the origin to the centre, while local is the origin as
            // seen from the centre.
            local[k] = -glm::dot(w, box.axis[k]);
            dir[k] = glm::dot(d, box.axis[k]);
            if (std::fabs(local[k]) > box.half[k] + kInsideSlop) inside = false;
        }
        if (inside) continue;  // a ray leaves the box it starts in unreported
        float enter = 0, exit = best;
        int enterAxis = -1;
        bool miss = false;
        for (int k = 0; k < 3 && !miss; ++k) {
            float h = box.half[k];
            // Parallel to this pair of faces: the ray misses if it lies outside them, and
            // otherwise they set no limit. This also avoids dividing by almost zero.
            if (std::fabs(dir[k]) < 1e-12f) {
                miss = std::fabs(local[k]) > h;
                continue;
            }
            // Distances to the two faces: half extent 1, local -5 and dir 1 give 4 and 6. The ray
            // is inside the box from the largest entry to the smallest exit over the three axes.
            float t1 = (-h - local[k]) / dir[k], t2 = (h - local[k]) / dir[k];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > enter) {
                enter = t1;
                enterAxis = k;
            }
            exit = std::min(exit, t2);
            miss = enter > exit;
        }
        if (miss || enterAxis < 0) continue;
        // The first hit may lie exactly at maxDistance, later ones must be strictly nearer, so on
        // a tie the collider that joined first wins.
        if (found >= 0 ? enter < best : enter <= best) {
            found = static_cast<int>(i);
            best = enter;
            // The normal points against the ray: one travelling along +axis enters through the
            // face on the negative side.
            bestNormal = box.axis[enterAxis] * (dir[enterAxis] > 0 ? -1.0f : 1.0f);
        }
    }
    // On a miss, hit is left as the caller passed it.
    if (found < 0) return false;
    BoxCollider* c = colliders_[static_cast<size_t>(found)];
    hit.gameObject = c->gameObject();
    hit.collider = c;
    hit.distance = best;
    hit.point = origin + d * best;
    hit.normal = bestNormal;
    return true;
}

Vec3 PhysicsWorld::LinearVelocity(const RigidBody* b) const {
    Entry* e = b->gameObject() ? FindEntry(b->gameObject()) : nullptr;
    if (!e || e->body != b || !e->built) return Vec3(0);
    return ToVec(e->rigid()->getLinearVelocity());
}

Vec3 PhysicsWorld::AngularVelocity(const RigidBody* b) const {
    Entry* e = b->gameObject() ? FindEntry(b->gameObject()) : nullptr;
    if (!e || e->body != b || !e->built) return Vec3(0);
    return ToVec(e->rigid()->getAngularVelocity());
}

void PhysicsWorld::Clear() {
    // Done while bullet_ still exists, so the objects leave the world before they and the world
    // are freed.
    for (auto& e : entries_) Unbuild(*e);
    entries_.clear();
    colliders_.clear();
    boxes_.clear();
    moved_.clear();
    collidersChanged_ = true;
    // Transforms keep counting colliders dropped here (none are left after a teardown); a count too
    // high only costs a report that finds nothing.
    touching_.clear();
    current_.clear();
    reports_.clear();
    bullet_.reset();
    // Ids may start over because touching_ is empty by now; an old key could otherwise match a new
    // pair and suppress its report.
    nextId_ = 1;
}

}  // namespace engine
