/*
 * Connects a component to the physics world: enabling adds the body, disabling or destroying
 * removes it. Velocity and impulse requests are stored on the component instead of being sent to
 * the world at once.
 */
#include "engine/RigidBody.h"

#include "engine/PhysicsWorld.h"
#include "engine/Registry.h"

namespace engine {

Vec3 RigidBody::velocity() const {
    // A velocity just set reads back immediately, before the world has taken it.
    return hasPendingVelocity ? pendingVelocity : PhysicsWorld::Get().LinearVelocity(this);
}

void RigidBody::SetVelocity(const Vec3& v) {
    pendingVelocity = v;
    // A separate flag is needed because zero is a valid velocity to set.
    hasPendingVelocity = true;
}

Vec3 RigidBody::angularVelocity() const {
    return hasPendingAngularVelocity ? pendingAngularVelocity : PhysicsWorld::Get().AngularVelocity(this);
}

void RigidBody::SetAngularVelocity(const Vec3& v) {
    pendingAngularVelocity = v;
    hasPendingAngularVelocity = true;
}

void RigidBody::AddImpulse(const Vec3& impulse) {
    // Impulses add up, whereas a second SetVelocity replaces the first.
    pendingImpulse += impulse;
}

void RigidBody::SetConstraints(int c) {
    constraints = c;
}

void RigidBody::OnEnable() {
    PhysicsWorld::Get().AddBody(this);
}

void RigidBody::OnDisable() {
    PhysicsWorld::Get().RemoveBody(this);
}

void RigidBody::OnDestroy() {
    PhysicsWorld::Get().RemoveBody(this);
}

void RigidBody::Fields(FieldVisitor& v) {
    v.Field("mass", mass);
    v.Field("drag", drag);
    v.Field("angularDrag", angularDrag);
    v.Field("constraints", constraints);
    v.Field("useGravity", useGravity);
}

ENGINE_REGISTER_COMPONENT(RigidBody);

}  // namespace engine
