#include <cmath>
#include <optional>

#include "PhysicsFixture.h"

using namespace engine;

namespace {
struct RayCase {
    const char* label;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    int layerMask;
    const char* expected;  // null: nothing hit
    float distance;
    Vec3 normal;
};

// Boxes of size 1 on lanes along +z: A and B in lane x=0, a trigger in x=5, a disabled box in
// x=-5, a far box in x=20, a box on layer 3 in x=10, and a box turned 45 degrees in x=30.
class RaycastTable : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("A", {0, 0, 5});
        Box("B", {0, 0, 10});
        Box("T", {5, 0, 5})->GetComponent<BoxCollider>()->isTrigger = true;
        Box("D", {-5, 0, 5})->GetComponent<BoxCollider>()->SetEnabled(false);
        Box("Far", {20, 0, 900});
        Box("L", {10, 0, 5})->layer = 3;
        Box("R", {30, 0, 5})->transform()->SetEulerAngles({0, 45, 0});
    }
};
}  // namespace

TEST_F(RaycastTable, FirstColliderAlongTheRay) {
    const float inf = Physics::kInfinity;
    const float diag = std::sqrt(0.5f);
    const RayCase cases[] = {
        {"first of two boxes", {0, 0, 0}, {0, 0, 1}, inf, -1, "A", 4.5f, {0, 0, -1}},
        {"origin inside a box skips it", {0, 0, 5}, {0, 0, 1}, inf, -1, "B", 4.5f, {0, 0, -1}},
        {"origin on a box's face skips it", {0, 0, 4.5f}, {0, 0, 1}, inf, -1, "B", 5.0f, {0, 0, -1}},
        {"direction length does not matter", {0, 0, 0}, {0, 0, 7}, inf, -1, "A", 4.5f, {0, 0, -1}},
        {"beyond max distance", {0, 0, 0}, {0, 0, 1}, 4.4f, -1, nullptr, 0, {}},
        {"exactly at max distance", {0, 0, 0}, {0, 0, 1}, 4.5f, -1, "A", 4.5f, {0, 0, -1}},
        {"unlimited length", {20, 0, 0}, {0, 0, 1}, inf, -1, "Far", 899.5f, {0, 0, -1}},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, inf, -1, nullptr, 0, {}},
        {"passing beside", {0.6f, 0, 0}, {0, 0, 1}, inf, -1, nullptr, 0, {}},
        {"from the side", {-3, 0, 5}, {1, 0, 0}, inf, -1, "A", 2.5f, {-1, 0, 0}},
        {"trigger is hit", {5, 0, 0}, {0, 0, 1}, inf, -1, "T", 4.5f, {0, 0, -1}},
        {"disabled collider is not", {-5, 0, 0}, {0, 0, 1}, inf, -1, nullptr, 0, {}},
        {"layer in mask", {10, 0, 0}, {0, 0, 1}, inf, 1 << 3, "L", 4.5f, {0, 0, -1}},
        {"layer not in mask", {10, 0, 0}, {0, 0, 1}, inf, ~(1 << 3), nullptr, 0, {}},
        {"turned box", {30.2f, 0, 0}, {0, 0, 1}, inf, -1, "R", 5.2f - diag, {diag, 0, -diag}},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, inf, -1, nullptr, 0, {}},
        {"negative max distance", {0, 0, 0}, {0, 0, 1}, -1, -1, nullptr, 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.direction, c.maxDistance, hit, c.layerMask);
        if (!c.expected) {
            EXPECT_FALSE(got) << "hit " << (hit.gameObject ? hit.gameObject->name : "?");
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.gameObject->name, c.expected);
        EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<BoxCollider>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-3f);
        Vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::length(hit.point - expectedPoint), 0, 1e-3f);
    }
}

// Rays see transforms and collider fields as game code left them, before any physics step.
TEST_F(PhysicsTest, RaySeesMovesAndResizesAtOnce) {
    GameObject* a = Box("A", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    a->transform()->SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    a->GetComponent<BoxCollider>()->SetSize(Vec3(1, 1, 3));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    a->GetComponent<BoxCollider>()->center = Vec3(0, 0, -1);  // a plain write counts from the next step
    Physics::Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    a->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
}

// A child's collider follows its parent, with the collider's centre offset scaled.
TEST_F(PhysicsTest, RayHitsScaledChildColliderWithOffset) {
    GameObject* parent = World::Create("parent");
    parent->transform()->SetPosition({0, 0, 10});
    parent->transform()->SetLocalScale(Vec3(2));
    GameObject* child = World::Create("child", parent->transform());
    auto* c = child->AddComponent<BoxCollider>();
    c->center = Vec3(0, 0, -1);  // world z = 10 - 2
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.gameObject, child);
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);  // half size 1 after scaling
}
