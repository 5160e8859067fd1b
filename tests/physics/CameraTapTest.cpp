/*
 * Ties the camera's projection to taps on the physics world, under a main camera 20 units above
 * the origin. World points are projected to the screen, then turned back into rays or sent as
 * taps, either queued for the next frame or passed straight to the physics. Components that
 * receive a tap raise a shared counter, which is zeroed before each test.
 */
#include "PhysicsFixture.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Screen.h"

using namespace engine;

namespace {
int taps = 0;
class TapCounter : public Component {
  public:
    void OnTap() override { ++taps; }
};
ENGINE_REGISTER_COMPONENT(TapCounter);

class CameraTaps : public PhysicsTest {
  protected:
    // The base SetUp must come first: it resets the world, and the camera has to be created in the
    // fresh one.
    void SetUp() override {
        PhysicsTest::SetUp();
        taps = 0;
        GameObject* g = World::Create("Main Camera");
        g->tag = "MainCamera";
        g->transform()->SetPosition({0, 20, 0});
        camera = g->AddComponent<Camera>();
    }
    Camera* camera = nullptr;
};
}  // namespace

// The default top-down view fits the board (|x| <= 5, |z| <= 8) on the 1080 x 1920 screen.
TEST_F(CameraTaps, TopDownViewFitsTheBoard) {
    EXPECT_EQ(Camera::main(), camera);
    Vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 540, 1e-3f);
    EXPECT_NEAR(centre.y, 960, 1e-3f);
    EXPECT_NEAR(centre.z, 20, 1e-4f);
    // Checking corners is enough: the orthographic mapping is linear, so the rest of the board
    // lands between them.
    for (Vec3 corner : {Vec3(-5, 0, -8), Vec3(5, 0, -8), Vec3(-5, 0, 8), Vec3(5, 0, 8)}) {
        Vec3 s = camera->WorldToScreenPoint(corner);
        EXPECT_GT(s.x, 0);
        EXPECT_LT(s.x, Screen::width);
        EXPECT_GT(s.y, 0);
        EXPECT_LT(s.y, Screen::height);
    }
    Vec3 upRight = camera->WorldToScreenPoint({1, 0, 1});
    EXPECT_GT(upRight.x, centre.x);  // +x is right
    EXPECT_GT(upRight.y, centre.y);  // +z is up the screen
    // orthographicSize is half the visible height.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, camera->orthographicSize}).y, 1920, 1e-2f);
}

TEST_F(CameraTaps, ScreenPointToRayGoesBackThroughTheProjectedPoint) {
    // Orthographic rays differ by origin and perspective rays by direction, so both ways of
    // building a ray are covered.
    for (bool ortho : {true, false}) {
        camera->orthographic = ortho;
        Vec3 world(3.5f, 0.25f, -6);
        Vec3 s = camera->WorldToScreenPoint(world);
        Ray ray = camera->ScreenPointToRay({s.x, s.y});
        Vec3 toPoint = world - ray.origin;
        // The dot product is a distance only for a unit direction. What remains after removing
        // that part is the point's offset from the ray, which must be near zero.
        float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0);
        EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0, 1e-3f) << "orthographic " << ortho;
    }
}

TEST_F(CameraTaps, TapAtProjectedPointReachesTheBox) {
    GameObject* car = Box("car", {3, 0, -4});
    car->AddComponent<TapCounter>();
    Vec3 s = camera->WorldToScreenPoint(car->transform()->position());
    Input::QueueTap({s.x, s.y});
    Engine::RunFrames(1);
    EXPECT_EQ(taps, 1);
    // The box spans z from -4.5 to -3.5, so z = -2 is clear of it and the count must stay at 1.
    Vec3 beside = camera->WorldToScreenPoint({3, 0, -2});
    Input::QueueTap({beside.x, beside.y});
    Engine::RunFrames(1);
    EXPECT_EQ(taps, 1);
}

// The first collider on the ray wins: a box lying on top of the car takes the tap.
TEST_F(CameraTaps, TapGoesToTheFirstColliderOnTheRay) {
    Box("car", {0, 0, 0})->AddComponent<TapCounter>();
    GameObject* roof = Box("roof", {0, 2, 0});
    Vec3 s = camera->WorldToScreenPoint({0, 0, 0});
    // True means a collider was hit, not that a component handled the tap: the roof has no
    // counter, and its top at y = 2.5 meets the ray before the car's at 0.5.
    EXPECT_TRUE(Physics::TapWorld({s.x, s.y}));
    EXPECT_EQ(taps, 0);
    roof->SetActive(false);
    EXPECT_TRUE(Physics::TapWorld({s.x, s.y}));
    EXPECT_EQ(taps, 1);
}

TEST_F(CameraTaps, MainCameraNeedsTheTagAndAnActiveObject) {
    GameObject* other = World::Create("Other");
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject()->SetActive(false);
    // The other camera is still active but untagged, so it does not stand in for the main one.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_FALSE(Physics::TapWorld({540, 960}));
    camera->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), camera);
}
