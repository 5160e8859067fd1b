#include <SDL.h>
#include <gtest/gtest.h>

#include "SoftwareSurfaceTest.h"

#include "apps/desktop/DrawList.h"
#include "apps/desktop/Renderer.h"
#include "apps/desktop/SpriteAtlas.h"
#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ProcessState.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace {

// The board drawn by the window's renderer into a 540 x 960 software surface (no camera: the default
// view, 50 pixels per unit, the world origin at the centre).
class BoardDrawingTest : public SoftwareSurfaceTest {
  protected:
    engine::GameObject* Car(const char* name, engine::Vec3 at) {
        auto* car = engine::World::Create(name);
        car->tag = "Vehicle";
        car->transform()->SetPosition(at);
        car->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 2});
        return car;
    }
    void Frame() {
        list.Clear();
        board.Draw(list, kWidth, kHeight);
        Present(list);
    }
    // Brightness (max channel) of a pixel.
    int Bright(int x, int y) const {
        Uint32 p = Pixel(x, y);
        return std::max({static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                         static_cast<int>(p & 0xff)});
    }

    lotbreak::SpriteAtlas atlas;
    lotbreak::Renderer board{atlas};
    lotbreak::DrawList list;
};

TEST_F(BoardDrawingTest, ABayIsPaintedFromTheFirstFrameAndStaysWhenItsCarHasGone) {
    // A car at (2, 0, 0): its bay's left line runs at x = 1.28 (pixel 334), beside the asphalt.
    auto* car = Car("Car_1", {2, 0, 0});
    engine::Engine::Step();
    Frame();
    const int lineX = 270 + static_cast<int>(1.28f * 50), lineY = 480;
    const int asphalt = Bright(20, lineY);
    EXPECT_GT(Bright(lineX, lineY), asphalt + 40) << "bay line in the first frame";

    car->transform()->SetPosition({2, 0, 30});  // driven off the board
    engine::Engine::Step();
    Frame();
    EXPECT_GT(Bright(lineX, lineY), asphalt + 40) << "bay line after the car left";
    EXPECT_LT(Bright(370, lineY), asphalt + 20) << "no car left in the bay";
}

}  // namespace
