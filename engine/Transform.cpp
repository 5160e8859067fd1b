/*
 * Keeps a tree of transforms that stores local values and works out world values on demand through
 * the parent chain. The local setters and SetParent draw a new stamp in Touch. The matrix and
 * rotation caches compare the newest stamp along the chain, so changing a parent makes the caches
 * below it stale without visiting them. Collider counts per subtree decide whether a change is
 * also reported to PhysicsWorld.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/PhysicsWorld.h"
#include "engine/Registry.h"

namespace engine {
namespace {
// One counter serves all transforms, so of two changes anywhere the later has the larger stamp.
uint64_t nextStamp = 1;
}

void Transform::Touch() {
    stamp_ = nextStamp++;
    // The count includes descendants, so moving a parent is reported even if the colliders sit on
    // its children.
    if (physicsColliders_ > 0) PhysicsWorld::Get().TransformMoved(this);
}

void Transform::AddPhysicsCollider(int delta) {
    ownPhysicsColliders_ += delta;
    AddSubtreePhysicsColliders(delta);
}

void Transform::AddSubtreePhysicsColliders(int delta) {
    for (Transform* t = this; t; t = t->parent_) t->physicsColliders_ += delta;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Touch();
}

Mat4 Transform::localToWorldMatrix() const {
    // Cached until this transform or an ancestor changes (stamps only grow, so the chain's newest
    // stamp tells).
    uint64_t stamp = ChangeStamp();
    // cachedStamp_ starts at the largest uint64_t, which no chain reaches in practice, so the
    // first call computes the matrix.
    if (stamp == cachedStamp_) return cachedWorld_;
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    cachedWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    cachedStamp_ = stamp;
    return cachedWorld_;
}

Vec3 Transform::position() const {
    // The object's own rotation and scale don't move its origin, so the parent's matrix is enough.
    return parent_ ? Vec3(parent_->localToWorldMatrix() * Vec4(localPosition_, 1)) : localPosition_;
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    uint64_t stamp = ChangeStamp();
    if (stamp != cachedRotationStamp_) {
        cachedRotation_ = parent_->rotation() * localRotation_;
        cachedRotationStamp_ = stamp;
    }
    return cachedRotation_;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& world) {
    SetLocalPosition(parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(world, 1)) : world);
}

void Transform::SetRotation(const Quat& world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    SetRotation(LookRotation(worldPoint - position(), up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refusing a parent from this transform's own subtree keeps the tree free of cycles, on which
    // the walks up parent_ would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // World values must be read before parent_ changes, as they are computed through it.
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // The whole subtree's count leaves the old ancestors here and is added to the new ones
        // below.
        if (physicsColliders_) parent_->AddSubtreePhysicsColliders(-physicsColliders_);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (physicsColliders_) parent_->AddSubtreePhysicsColliders(physicsColliders_);
    }
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        // World scale 6 under a parent scale of 2 gives local 3; an axis where the parent's scale
        // is 0 keeps the world value instead of dividing by zero.
        SetLocalScale(Vec3(ps.x ? s.x / ps.x : s.x, ps.y ? s.y / ps.y : s.y, ps.z ? s.z / ps.z : s.z));
    }
    // Needed even when the local values stay: the new chain's newest stamp could equal the cached
    // one, and the old parent's matrix would be reused.
    Touch();
    if (gameObject())
        gameObject()->UpdateActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

// Goes down one level per name: "A/B" looks for A among the children, then B among A's. The first
// match that isn't destroyed wins, and a missing name ends the search with null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (!c->gameObject()->isDestroyed() && c->gameObject()->name == part) {
                next = c;
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts positions after this child is taken out: in A, B, C, moving A to 1 gives B,
    // A, C. SetAsLastSibling passes one too many and relies on this clamp.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

uint64_t Transform::LatestChangeStamp() {
    return nextStamp - 1;
}

uint64_t Transform::ChangeStamp() const {
    uint64_t s = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) s = std::max(s, t->stamp_);
    return s;
}

void Transform::Fields(FieldVisitor& v) {
    Vec3 p = localPosition_;
    Vec3 e = localEulerAngles();
    Quat before = localRotation_;
    Vec3 s = localScale_;
    v.Field("position", p);
    v.Field("rotation", e);
    v.Field("scale", s);
    // The visitor works on copies, and a setter runs only for a changed value, so a visit that
    // just reads draws no new stamp.
    if (p != localPosition_) SetLocalPosition(p);
    if (e != localEulerAngles())
        SetLocalRotation(QuatFromEuler(e));
    else
        localRotation_ = before;
    if (s != localScale_) SetLocalScale(s);
}

ENGINE_REGISTER_COMPONENT(Transform);

}  // namespace engine
