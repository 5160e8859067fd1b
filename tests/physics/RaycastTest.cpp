/*
 * Checks what a ray hits and at what distance, first against a fixed set of boxes, then after
 * boxes are moved, resized, re-parented, switched off or destroyed. Most rays after a change are
 * cast with no physics step in between, so a stale box shows up as a wrong distance. The table of
 * moves runs each row on a fresh scene with a known starting distance.
 */
#include <cmath>
#include <optional>

#include "PhysicsFixture.h"

using namespace engine;

namespace {
// In layerMask bit n admits layer n, so -1 admits them all. On rows that expect a miss, distance
// and normal are not read.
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
    // Lanes are at least 5 apart and even the turned box reaches only about 0.71 sideways, so a
    // ray along one lane cannot touch a box in another.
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
    // Half the diagonal of a unit square, about 0.707. The turned box's nearest edge is at z = 5 -
    // 0.707. The ray runs 0.2 beside it, and on a 45 degree face that adds 0.2 of depth, giving
    // 5.2 - 0.707 = 4.493. The same number is each component of that face's normal.
    const float diag = std::sqrt(0.5f);
    // A ray starting inside or on box A goes on to B, whose near face is at 9.5: from z = 5 that
    // is 4.5, from z = 4.5 it is 5. The maximum distance is inclusive, so 4.5 reaches A and 4.4
    // does not.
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
        // A fatal check, because the lines below dereference hit.gameObject. It ends the whole
        // test, so later rows do not run.
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.gameObject->name, c.expected);
        EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<BoxCollider>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-3f);
        // Distances are in world units whatever the direction's length, hence the normalizing. The
        // zero direction row has left the loop by now, so there is no division by zero.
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
    // The setter takes effect without a step: a depth of 3 around z = 8 puts the near face at 6.5.
    a->GetComponent<BoxCollider>()->SetSize(Vec3(1, 1, 3));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    a->GetComponent<BoxCollider>()->center = Vec3(0, 0, -1);  // a plain write counts from the next step
    // Needed for the plain write above. The centre is then at z = 7 and the near face at 5.5.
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
    // Written before any ray or step has run, so this plain assignment is already seen by the ray
    // below.
    c->center = Vec3(0, 0, -1);  // world z = 10 - 2
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.gameObject, child);
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);  // half size 1 after scaling
}

namespace {
// Early (lane x=3), then Board/Lot/Car with Car's box 3 long at z=5 in lane x=0, then Late (lane
// x=-3) and an empty Dock at z=3. A ray from the origin along +z meets Car's near face.
struct Lane {
    GameObject *early, *board, *lot, *car, *late, *dock;
    BoxCollider* carBox;
    // Creation order matters: Early's collider comes before Car's and Late's after it, which the
    // removal rows rely on. Board and Lot sit at the origin without colliders, so Car's local and
    // world positions agree at first, and its near face is at 5 - 1.5 = 3.5.
    Lane() {
        early = World::Create("Early");
        early->transform()->SetPosition({3, 0, 5});
        early->AddComponent<BoxCollider>();
        board = World::Create("Board");
        lot = World::Create("Lot", board->transform());
        car = World::Create("Car", lot->transform());
        car->transform()->SetLocalPosition({0, 0, 5});
        carBox = car->AddComponent<BoxCollider>();
        carBox->size = Vec3(1, 1, 3);
        late = World::Create("Late");
        late->transform()->SetPosition({-3, 0, 5});
        late->AddComponent<BoxCollider>();
        dock = World::Create("Dock");
        dock->transform()->SetPosition({0, 0, 3});
    }
    // A ray in between: boxes waiting to be recomputed are brought up to date.
    static void Look() {
        // The result is dropped on purpose; only the updating that a ray causes is wanted.
        RaycastHit hit;
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit);
    }
};
}  // namespace

// Between steps a ray recomputes only the boxes whose transforms changed: every way of moving a
// collider must reach it, and removals must not lose track of the boxes still waiting.
TEST_F(PhysicsTest, RayBetweenStepsSeesEveryKindOfMove) {
    struct MoveCase {
        const char* label;
        // A plain function pointer suffices because the lambdas capture nothing and reach the
        // scene through the parameter.
        void (*move)(Lane&);
        const char* expected;  // null: nothing hit
        float distance;
    };
    const MoveCase cases[] = {
        {"its position set",
         [](Lane& l) {
             l.car->transform()->SetPosition({0, 0, 8});
         },
         "Car", 6.5f},
        {"its rotation set",
         [](Lane& l) {
             // The long side now lies along x, leaving a depth of 1: 5 - 0.5 = 4.5.
             l.car->transform()->SetEulerAngles({0, 90, 0});
         },
         "Car", 4.5f},
        {"its scale set",
         [](Lane& l) {
             // Depth becomes 6 around an unmoved centre: 5 - 3 = 2.
             l.car->transform()->SetLocalScale({1, 1, 2});
         },
         "Car", 2.0f},
        {"moved out of the way",
         [](Lane& l) {
             l.car->transform()->SetPosition({10, 0, 5});
         },
         nullptr, 0},
        {"its parent moved",
         [](Lane& l) {
             l.lot->transform()->SetLocalPosition({0, 0, 2});
         },
         "Car", 5.5f},
        {"its grandparent moved",
         [](Lane& l) {
             l.board->transform()->SetPosition({0, 0, -2});
         },
         "Car", 1.5f},
        {"its grandparent scaled",
         [](Lane& l) {
             // Scaling the grandparent stretches both Car's offset and its box: centre 10, half
             // depth 3, near face 7.
             l.board->transform()->SetLocalScale({1, 1, 2});
         },
         "Car", 7.0f},
        {"re-parented, local place kept",
         [](Lane& l) { l.car->transform()->SetParent(l.dock->transform(), false); }, "Car", 6.5f},
        {"re-parented, then the new parent moved",
         [](Lane& l) {
             // Without the second argument the world place is kept, so Car sits 2 beyond Dock.
             // Moving Dock to 5 puts it at 7, near face 5.5. The row before passes false and keeps
             // local z = 5 instead: 3 + 5 - 1.5 = 6.5.
             l.car->transform()->SetParent(l.dock->transform());
             // Settles the re-parenting first, so that Dock's move alone has to reach Car through
             // its new parent.
             Lane::Look();
             l.dock->transform()->SetPosition({0, 0, 5});
         },
         "Car", 5.5f},
        {"moved while its collider was off, then switched on",
         [](Lane& l) {
             l.carBox->SetEnabled(false);
             l.car->transform()->SetPosition({0, 0, 8});
             l.carBox->SetEnabled(true);
         },
         "Car", 6.5f},
        {"parent moved while the object was inactive, then activated",
         [](Lane& l) {
             l.car->SetActive(false);
             Lane::Look();
             l.lot->transform()->SetLocalPosition({0, 0, 2});
             // Rays cast while Car is inactive must not use up the pending change: once active
             // again it has to appear at 7, not 5.
             Lane::Look();
             l.car->SetActive(true);
         },
         "Car", 5.5f},
        {"first of two colliders off, parent moved",
         [](Lane& l) {
             // A second box of the same shape takes over when the first is off, so the parent's
             // move must reach it as well.
             l.car->AddComponent<BoxCollider>()->size = Vec3(1, 1, 3);
             l.carBox->SetEnabled(false);
             Lane::Look();
             l.lot->transform()->SetLocalPosition({0, 0, 2});
         },
         "Car", 5.5f},
        {"moved, then an earlier collider switched off",
         [](Lane& l) {
             l.car->transform()->SetPosition({0, 0, 8});
             // Early leaves while Car is still waiting to be recomputed. If Car were lost from the
             // waiting boxes, the ray would still report 3.5.
             l.early->GetComponent<BoxCollider>()->SetEnabled(false);
         },
         "Car", 6.5f},
        {"moved, then an earlier collider destroyed",
         [](Lane& l) {
             l.car->transform()->SetPosition({0, 0, 8});
             World::Destroy(l.early);
             World::RunDestroys();
         },
         "Car", 6.5f},
        {"an earlier collider destroyed, then the parent moved",
         [](Lane& l) {
             World::Destroy(l.early);
             World::RunDestroys();
             // Leaves nothing waiting after the removal, so the parent's move has to find Car's
             // box afresh.
             Lane::Look();
             l.lot->transform()->SetLocalPosition({0, 0, 2});
         },
         "Car", 5.5f},
        {"a later collider destroyed with its parent moved first",
         [](Lane& l) {
             // Late keeps its place at x = -3 but now moves with Lot, so it waits together with
             // Car when it is destroyed.
             l.late->transform()->SetParent(l.lot->transform());
             Lane::Look();
             l.lot->transform()->SetLocalPosition({0, 0, 2});
             World::Destroy(l.late);
             World::RunDestroys();
         },
         "Car", 5.5f},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.label);
        ResetProcessState();
        Lane lane;
        // Brings all boxes up to date, so that only what the row changes is left for the ray to
        // notice.
        Physics::Step();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
        // No row expects 3.5, so a ray that still saw the old box could not pass by chance.
        ASSERT_NEAR(hit.distance, 3.5f, 1e-4f);
        c.move(lane);
        bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit);
        if (!c.expected) {
            EXPECT_FALSE(got) << "hit " << hit.gameObject->name;
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.gameObject->name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
}
