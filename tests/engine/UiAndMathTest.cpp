/*
 * Checks how taps find their way to UI buttons and how rotations convert to and from angles. The
 * UI test loads a small scene, queues taps at canvas positions and runs a frame after each one,
 * because a tap is handled only then; the buttons call methods by name on Clicks, whose counters
 * show what was reached. The math test needs no engine fixture.
 */
#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

using namespace engine;

namespace {
class Clicks : public Component {
  public:
    // Static, so the test can read them without finding the component; they outlast a scene, hence
    // the reset of presses before loading.
    static inline int presses = 0;
    static inline int lastArg = -1;
    void Methods(MethodVisitor& m) override {
        m.Method("OnClickPlay", [] { presses++; });
        m.MethodInt("OnClickLevel", [](int n) { lastArg = n; });
    }
};
ENGINE_REGISTER_COMPONENT(Clicks);

class Ui : public EngineTest {};
}  // namespace

TEST_F(Ui, TapsGoToTheTopmostButtonAndPanelsBlockWhatLiesBelow) {
    // The play button covers 400 x 200 at the centre, and level7 lies 500 away from it. The panel
    // is the last child, fills the canvas and has an Image but no Button; it starts inactive.
    WriteFile("scenes/M.json", R"({"name":"M","objects":[
      {"name":"Handler","components":[{"type":"Clicks"}]},
      {"name":"Canvas","components":[{"type":"Canvas"},{"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}}],
       "children":[
        {"name":"OnClickPlay","components":[{"type":"RectTransform","fields":{"sizeDelta":[400,200]}},{"type":"Image"},
          {"type":"Button","fields":{"onClick":[{"target":{"ref":"/Handler"},"method":"OnClickPlay"}]}}]},
        {"name":"level7","components":[{"type":"RectTransform","fields":{"anchoredPosition":[0,500],"sizeDelta":[100,100]}},
          {"type":"Button","fields":{"onClick":[{"target":{"ref":"/Handler"},"method":"OnClickLevel","arg":"7"}]}}]},
        {"name":"panel","active":false,"components":[{"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}},{"type":"Image"}]}
       ]}]})");
    Clicks::presses = 0;
    SceneManager::LoadScene("M");
    Engine::RunFrames(1);
    ASSERT_TRUE(SceneManager::lastLoadErrors().empty()) << SceneManager::lastLoadErrors()[0];
    // The screen centre (1080 x 1920 headless) is the play button's centre.
    Input::QueueTap({540, 960});
    Engine::RunFrames(1);
    EXPECT_EQ(Clicks::presses, 1);
    // The centre's 960 plus level7's offset of 500. The argument, text "7" in the scene, arrives
    // as a number.
    Input::QueueTap({540, 960 + 500});
    Engine::RunFrames(1);
    EXPECT_EQ(Clicks::lastArg, 7);
    World::FindByName("panel")->SetActive(true);
    Input::QueueTap({540, 960});
    Engine::RunFrames(1);
    EXPECT_EQ(Clicks::presses, 1);
    EXPECT_TRUE(Input::lastTapHitUI());
    // With the panel hidden again, only interactable can keep the button from being pressed.
    World::FindByName("OnClickPlay")->GetComponent<Button>()->interactable = false;
    World::FindByName("panel")->SetActive(false);
    Input::QueueTap({540, 960});
    Engine::RunFrames(1);
    EXPECT_EQ(Clicks::presses, 1);
}

TEST(MathTest, EulerRoundTripsAndHeadingsFollowTheWorldAxes) {
    for (Vec3 e : {Vec3(0, 0, 0), Vec3(0, 90, 0), Vec3(0, 270, 0), Vec3(30, 45, 0), Vec3(10, 200, 20)}) {
        Vec3 back = EulerFromQuat(QuatFromEuler(e));
        Quat a = QuatFromEuler(e), b = QuatFromEuler(back);
        // A rotation may come back as other angles, and q and -q are the same rotation, so the
        // quaternions are compared by the size of their dot product.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    // Heading 0 points along +Z and 90 along +X.
    EXPECT_NEAR(HeadingDegrees(QuatFromEuler({0, 90, 0}) * Vec3(0, 0, 1)), 90.0f, 1e-3f);
    Quat look = LookRotation(Vec3(1, 0, 0));
    Vec3 f = look * Vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(EulerFromQuat(look).y, 90.0f, 1e-3f);
}
