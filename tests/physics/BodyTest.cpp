/*
 * Checks how a rigid body turns impulses, set velocities, gravity and constraints into movement of
 * its object. The tests build a box and body with the fixture's helpers, run whole frames and read
 * the result back from the transform, the body or a ray. Expected numbers rest on a frame of 1/60
 * s, so 60 frames at speed 1 cover one unit.
 */
#include "PhysicsFixture.h"
#include "engine/Time.h"

using namespace engine;

namespace {
struct ImpulseCase {
    const char* label;
    int constraints;
    Vec3 freeAxes;  // 1 where the axis moves
};
}  // namespace

// One step after an impulse: v = J / m on free axes, slowed by drag; the body moved v * dt.
TEST_F(PhysicsTest, ImpulseMovesOnlyFreeAxes) {
    const ImpulseCase cases[] = {
        {"free", RigidbodyConstraints::None, {1, 1, 1}},
        {"frozen", FreezeAll, {0, 0, 0}},
        {"crash release: y and x-tilt locked", FreezePositionY | FreezeRotationX, {1, 0, 1}},
        {"position frozen", FreezePosition, {0, 0, 0}},
        {"only x free", FreezePositionY | FreezePositionZ | FreezeRotation, {1, 0, 0}},
    };
    const Vec3 impulse(3, 4, 5);
    const float mass = 2, drag = 0.5f;
    for (const ImpulseCase& c : cases) {
        SCOPED_TRACE(c.label);
        // SetUp runs once per test, not per row, so without this reset the boxes of earlier rows
        // would still stand at the same spot and collide with the new one.
        ResetProcessState();
        GameObject* g = Box("car", {1, 2, 3});
        RigidBody* body = Body(g, c.constraints, mass, drag);
        Engine::RunFrames(1);
        body->AddImpulse(impulse);
        Engine::RunFrames(1);
        float dt = Time::deltaTime;
        // On the crash release row (3, 4, 5) / 2 gives (1.5, 2, 2.5), the mask leaves (1.5, 0,
        // 2.5), and drag divides by 1 + 0.5 / 60, so x ends near 1.488.
        Vec3 v = impulse / mass * c.freeAxes / (1 + drag * dt);
        EXPECT_NEAR(glm::length(body->velocity() - v), 0, 1e-4f);
        Vec3 p = g->transform()->position();
        EXPECT_NEAR(glm::length(p - (Vec3(1, 2, 3) + v * dt)), 0, 1e-5f);
        // With no axis free the comparison is exact: even tiny drift over 30 frames fails. The row
        // that freezes position alone leaves rotation free, so it also shows that the impulse
        // causes no spin.
        if (c.freeAxes == Vec3(0)) {
            Engine::RunFrames(30);
            EXPECT_EQ(g->transform()->position(), Vec3(1, 2, 3));
            EXPECT_EQ(g->transform()->rotation(), Quat(1, 0, 0, 0));
        }
    }
}

// Freezing a moving body stops it on the frozen axes; locking it completely holds it in place.
TEST_F(PhysicsTest, FreezingStopsTheFrozenAxes) {
    GameObject* g = Box("car", {0, 0, 0});
    RigidBody* body = Body(g, RigidbodyConstraints::None);
    body->SetVelocity({6, 0, 6});
    body->SetAngularVelocity({0, 1, 0});
    Engine::RunFrames(10);
    body->SetConstraints(FreezePositionX | FreezeRotation);
    Vec3 before = g->transform()->position();
    Engine::RunFrames(10);
    Vec3 after = g->transform()->position();
    EXPECT_NEAR(after.x, before.x, 1e-5f);
    // Free z keeps its speed through the constraint change: 6 * 10 / 60 = 1.
    EXPECT_NEAR(after.z - before.z, 1.0f, 1e-3f);
    body->SetConstraints(FreezeAll);
    g->transform()->SetPosition({5, 0, 5});  // put back by code, as a crash reset does
    Engine::RunFrames(10);
    EXPECT_EQ(g->transform()->position(), Vec3(5, 0, 5));
    body->SetConstraints(RigidbodyConstraints::None);
    Engine::RunFrames(10);
    EXPECT_EQ(g->transform()->position(), Vec3(5, 0, 5));  // no speed left over from before
}

TEST_F(PhysicsTest, GravityOnlyWhenAsked) {
    GameObject* falling = Box("falling", {0, 10, 0});
    Body(falling, RigidbodyConstraints::None)->useGravity = true;
    GameObject* floating = Box("floating", {5, 10, 0});
    Body(floating, RigidbodyConstraints::None);
    Engine::RunFrames(60);
    // One second of fall is 4.905, so y is about 5.095. Stepping velocity before position falls
    // about 0.08 further, which the wide tolerance allows.
    EXPECT_NEAR(falling->transform()->position().y, 10 - 0.5f * 9.81f, 0.2f);
    EXPECT_EQ(floating->transform()->position(), Vec3(5, 10, 0));
}

// The body turns about the object's origin plus the collider's centre; the object follows.
TEST_F(PhysicsTest, BodyWithOffsetColliderMovesItsObject) {
    GameObject* g = Box("car", {0, 0, 0});
    g->GetComponent<BoxCollider>()->center = Vec3(0, 0, 1);
    RigidBody* body = Body(g, FreezeRotation);
    body->SetVelocity({1, 0, 0});
    Engine::RunFrames(60);
    EXPECT_NEAR(glm::length(g->transform()->position() - Vec3(1, 0, 0)), 0, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 0, -5}, {0, 0, 1}, 100, hit));
    // The collider's centre is at z = 1 and its near face at 0.5, 5.5 from the ray's start. Losing
    // the offset would give 4.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

TEST_F(PhysicsTest, BadMassFallsBackWithAWarning) {
    GameObject* g = Box("car", {0, 0, 0});
    RigidBody* body = Body(g, RigidbodyConstraints::None, 0);
    Engine::RunFrames(1);
    body->AddImpulse({2, 0, 0});
    Engine::RunFrames(1);
    // An impulse of 2 yields speed 2 only if the zero mass was replaced by 1.
    EXPECT_NEAR(body->velocity().x, 2, 1e-4f);
    EXPECT_TRUE(Log::Contains("mass"));
}

TEST_F(PhysicsTest, ResetEmptiesTheWorld) {
    Box("a", {0, 0, 5});
    Engine::RunFrames(1);
    ResetProcessState();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, hit));
    Box("b", {0, 0, 7});
    Engine::RunFrames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, hit));
    // Had "a" survived the reset, its nearer face at 4.5 would have been hit first.
    EXPECT_EQ(hit.gameObject->name, "b");
}
