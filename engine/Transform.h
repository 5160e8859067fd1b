#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Position, rotation and scale relative to the parent; every object has exactly one, first.
class Transform : public Component {
  public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void LookAt(const Vec3& worldPoint, const Vec3& up = Vec3(0, 1, 0));

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1)); }
    Vec3 InverseTransformPoint(const Vec3& world) const {
        return Vec3(worldToLocalMatrix() * Vec4(world, 1));
    }

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* root();
    bool IsChildOf(const Transform* ancestor) const;

    // Raised on every change of this transform or an ancestor's; physics compares it.
    uint64_t ChangeStamp() const;
    // The newest stamp given to any transform: while it stays the same, no transform changed.
    static uint64_t LatestChangeStamp();
    // Colliders on this object (and below) that the physics world keeps ray boxes for. While there
    // are any, every change of this transform is reported to it, so a ray cast between steps
    // recomputes only the boxes that moved.
    void AddPhysicsCollider(int delta);
    int physicsColliders() const { return physicsColliders_; }
    int ownPhysicsColliders() const { return ownPhysicsColliders_; }

    void Fields(FieldVisitor& v) override;

  private:
    friend class GameObject;
    void Touch();
    void AddSubtreePhysicsColliders(int delta);
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t stamp_ = 0;
    int physicsColliders_ = 0;  // on this object and below
    int ownPhysicsColliders_ = 0;
    mutable Mat4 cachedWorld_{1};
    mutable uint64_t cachedStamp_ = ~0ull;  // the chain's stamp when cachedWorld_ was made
    mutable Quat cachedRotation_{1, 0, 0, 0};
    mutable uint64_t cachedRotationStamp_ = ~0ull;
};

}  // namespace engine
