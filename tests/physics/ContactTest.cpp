#include "PhysicsFixture.h"

using namespace engine;

namespace {
std::vector<std::string> seen;

// Records every contact-begin its object receives as "self>other:tag[:trigger]".
class ContactLog : public Component {
  public:
    std::string label;
    void OnContactBegin(const Contact& c) override {
        seen.push_back((label.empty() ? name() : label) + ">" + c.other->name + ":" + c.otherTag +
                       (c.isTrigger ? ":trigger" : ""));
        EXPECT_EQ(c.otherCollider, c.other->GetComponent<BoxCollider>());
    }
};
ENGINE_REGISTER_COMPONENT(ContactLog);

class Contacts : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        seen.clear();
    }
    GameObject* Logged(GameObject* g) {
        g->AddComponent<ContactLog>();
        return g;
    }
};
}  // namespace

TEST_F(Contacts, BeginOncePerTouchingStartOnBothSides) {
    GameObject* car = Logged(Box("car", {0, 0, 0}, Vec3(1), "Vehicle"));
    Body(car, FreezeAll);
    GameObject* parked = Logged(Box("parked", {3, 0, 0}, Vec3(1), "Vehicle"));
    Body(parked, FreezeAll);
    auto* second = car->AddComponent<ContactLog>();  // every component of the object hears it,
    second->label = "car2";                          // a disabled one too
    second->SetEnabled(false);

    Engine::RunFrames(2);
    EXPECT_TRUE(seen.empty());
    car->transform()->SetPosition({2.2f, 0, 0});  // overlapping now
    Engine::RunFrames(1);
    std::vector<std::string> want = {"car>parked:Vehicle", "car2>parked:Vehicle", "parked>car:Vehicle"};
    EXPECT_EQ(seen, want);

    seen.clear();
    car->transform()->SetPosition({2.3f, 0, 0});  // still touching
    Engine::RunFrames(5);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(parked->transform()->position(), Vec3(3, 0, 0));  // frozen: not pushed

    car->transform()->SetPosition({0, 0, 0});
    Engine::RunFrames(1);
    car->transform()->SetPosition({2.5f, 0, 0});  // flush faces touch
    Engine::RunFrames(1);
    EXPECT_EQ(seen, want);
}

TEST_F(Contacts, TriggerReportsAndNeverPushes) {
    GameObject* signal = Logged(Box("signal", {0, 0, 3}, Vec3(1), "Traffic Signal"));
    signal->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* car = Logged(Box("car", {0, 0, 0}, Vec3(1), "Vehicle"));
    RigidBody* body = Body(car, FreezePositionY | FreezeRotation);
    body->SetVelocity({0, 0, 6});  // 0.1 per frame, through the signal
    Engine::RunFrames(60);
    std::vector<std::string> want = {"signal>car:Vehicle:trigger", "car>signal:Traffic Signal:trigger"};
    EXPECT_EQ(seen, want);
    EXPECT_NEAR(car->transform()->position().z, 6.0f, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 6.0f, 1e-4f);
}

TEST_F(Contacts, FrozenBodyMovedByCodeReportsAgainstStaticCollider) {
    Logged(Box("pedestrian", {0, 0, 2}, Vec3(0.5f), "Pedestrian"));  // no body: static
    GameObject* car = Logged(Box("car", {0, 0, 0}, Vec3(1), "Vehicle"));
    Body(car, FreezeAll);
    Engine::RunFrames(1);
    for (int i = 0; i < 10; ++i) {
        car->transform()->Translate({0, 0, 0.2f});
        Engine::RunFrames(1);
    }
    std::vector<std::string> want = {"pedestrian>car:Vehicle", "car>pedestrian:Pedestrian"};
    EXPECT_EQ(seen, want);
}

TEST_F(Contacts, StaticCollidersDoNotReportEachOther) {
    Logged(Box("a", {0, 0, 0}));
    GameObject* b = Logged(Box("b", {5, 0, 0}));
    Engine::RunFrames(1);
    b->transform()->SetPosition({0.5f, 0, 0});
    Engine::RunFrames(2);
    EXPECT_TRUE(seen.empty());
}

// A free body pushed by a frozen one moves; the frozen one keeps its place.
TEST_F(Contacts, FrozenBodyPushesFreeBodyAndStaysPut) {
    GameObject* wall = Logged(Box("wall", {0, 0, 2}));
    Body(wall, FreezeAll);
    GameObject* ball = Logged(Box("ball", {0, 0, 0}));
    RigidBody* b = Body(ball, FreezePositionY | FreezeRotation);
    b->SetVelocity({0, 0, 3});
    Engine::RunFrames(60);
    EXPECT_EQ(wall->transform()->position(), Vec3(0, 0, 2));
    EXPECT_LT(ball->transform()->position().z, 1.05f);  // stopped at the wall, not through it
    EXPECT_EQ(seen.size(), 2u);
}

// Reports for several new pairs come in the order the objects joined the world, each pair to both.
TEST_F(Contacts, PairsAreReportedInOrder) {
    GameObject* mover = Logged(Box("mover", {0, 0, 0}, Vec3(3, 1, 1)));
    Body(mover, FreezeAll);
    Logged(Box("x1", {-1, 0, 2}));
    Logged(Box("x2", {1, 0, 2}));
    Engine::RunFrames(1);
    mover->transform()->SetPosition({0, 0, 1.5f});
    Engine::RunFrames(1);
    std::vector<std::string> want = {"mover>x1:Untagged", "x1>mover:Untagged", "mover>x2:Untagged",
                                     "x2>mover:Untagged"};
    EXPECT_EQ(seen, want);
}

// Turning a collider off ends its contacts; turning it on while overlapping begins a new one.
TEST_F(Contacts, DisabledColliderEndsContact) {
    GameObject* a = Logged(Box("a", {0, 0, 0}));
    Body(a, FreezeAll);
    GameObject* b = Logged(Box("b", {0.5f, 0, 0}));
    Engine::RunFrames(2);
    EXPECT_EQ(seen.size(), 2u);
    b->GetComponent<BoxCollider>()->SetEnabled(false);
    Engine::RunFrames(2);
    b->GetComponent<BoxCollider>()->SetEnabled(true);
    Engine::RunFrames(2);
    EXPECT_EQ(seen.size(), 4u);
}

// A parked car that rests untouched still notices a walker (a static collider moved by code).
TEST_F(Contacts, RestingFrozenBodyNoticesMovingStaticCollider) {
    GameObject* car = Logged(Box("car", {0, 0, 0}, Vec3(1), "Vehicle"));
    Body(car, FreezeAll);
    GameObject* walker = Logged(Box("walker", {-3, 0, 0}, Vec3(0.4f), "Pedestrian"));
    Engine::RunFrames(5);
    for (int i = 0; i < 30 && seen.empty(); ++i) {
        walker->transform()->Translate({0.1f, 0, 0});
        Engine::RunFrames(1);
    }
    std::vector<std::string> want = {"car>walker:Pedestrian", "walker>car:Vehicle"};
    EXPECT_EQ(seen, want);
}

namespace {
// What a crashing car does on contact: frees both bodies but height and tilt, pushes the other.
class Crasher : public Component {
  public:
    Ref<GameObject> hit;
    void OnContactBegin(const Contact& c) override {
        if (hit || c.otherTag != "Vehicle") return;
        hit = c.other;
        const int release = FreezePositionY | FreezeRotationX;
        GetComponent<RigidBody>()->SetConstraints(release);
        auto* other = c.other->GetComponent<RigidBody>();
        other->SetConstraints(release);
        other->AddImpulse(Vec3(1, 0, 0) * 100.0f / 60.0f);
    }
};
ENGINE_REGISTER_COMPONENT(Crasher);
}  // namespace

TEST_F(Contacts, CrashReleasesFrozenBodiesAndPushesTheOther) {
    GameObject* car = Box("car", {0, 0, 0}, Vec3(1), "Vehicle");
    Body(car, FreezeAll);
    auto* crasher = car->AddComponent<Crasher>();
    GameObject* parked = Box("parked", {2, 0, 0}, Vec3(1), "Vehicle");
    RigidBody* parkedBody = Body(parked, FreezeAll);
    Engine::RunFrames(3);
    car->transform()->SetPosition({1.1f, 0, 0});
    Engine::RunFrames(1);
    ASSERT_EQ(crasher->hit.get(), parked);
    Engine::RunFrames(30);
    Vec3 p = parked->transform()->position();
    EXPECT_GT(p.x, 2.2f);        // pushed away from the car
    EXPECT_NEAR(p.y, 0, 1e-5f);  // height stays locked
    // Put back and locked completely, as the crash reset does: it stays there.
    parked->transform()->SetPositionAndRotation({2, 0, 0}, Quat(1, 0, 0, 0));
    parkedBody->SetConstraints(FreezeAll);
    Engine::RunFrames(10);
    EXPECT_EQ(parked->transform()->position(), Vec3(2, 0, 0));
    EXPECT_EQ(parkedBody->velocity(), Vec3(0));
}
