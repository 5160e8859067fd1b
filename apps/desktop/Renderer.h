#pragma once
#include <SDL.h>

#include <map>
#include <vector>

#include "apps/desktop/DrawList.h"
#include "engine/Math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace lotbreak {

class SpriteAtlas;

// Draws the board top-down: asphalt, bays and markings, cars with their direction arrows and hint
// glow, signals (red and green differ in shape too), pedestrians with their crossings, coins, the
// helicopter, smoke and other world effects. Game state is read through field descriptions; objects
// of unknown kinds with a collider are drawn as plain boxes.
class Renderer {
  public:
    explicit Renderer(SpriteAtlas& atlas) : atlas_(atlas) {}

    // Window of width x height pixels.
    void Draw(DrawList& list, int width, int height);

    // World point -> window pixels (y down), with the main camera of the scene (or the default one).
    SDL_FPoint ToPixels(const engine::Vec3& world) const;
    float unit() const { return unit_; }

    // Arrow picture of a direction type (Forward, ReverseRight, ReverseLeft, Right, Left), in a
    // frame where the car faces up; `size` is the arrow's height in pixels.
    static void DrawArrow(DrawList& list, int directionType, float cx, float cy, float size, float angle,
                          SDL_Color color);

  private:
    struct Pose {
        float x, y, angle, unit;                  // pixels, radians clockwise from up, pixels per world unit
        SDL_FPoint At(float lx, float lz) const;  // local metres: x right, z forward
        mutable float cachedAngle = 1e9f, cosA = 1, sinA = 0;  // At() turns many points by one angle
    };
    void SetView(int width, int height);
    Pose PoseOf(engine::GameObject* g) const;
    void DrawGround(DrawList& list, engine::GameObject* ground);
    void DrawBay(DrawList& list, const Pose& p, float w, float l);
    void UpdateBay(engine::GameObject* car);
    void DrawCar(DrawList& list, engine::GameObject* car);
    void DrawSignal(DrawList& list, engine::GameObject* signal);
    void DrawCrossing(DrawList& list, engine::GameObject* pedestrian);
    void DrawPedestrian(DrawList& list, engine::GameObject* pedestrian);
    void DrawHelicopter(DrawList& list, engine::GameObject* helicopter);
    void DrawCoin(DrawList& list, engine::GameObject* coin);
    void DrawBox(DrawList& list, engine::GameObject* box);
    void DrawPointer(DrawList& list, engine::GameObject* hand);
    void Box(DrawList& list, const Pose& p, float cx, float cz, float w, float l, float radius, SDL_Color c);

    SpriteAtlas& atlas_;
    int width_ = 0, height_ = 0;
    engine::Camera* camera_ = nullptr;  // valid during Draw
    engine::Vec3 centre_{0};
    float unit_ = 50;
    // Where each car was first seen: its bay stays painted there.
    struct Bay {
        engine::Vec3 position{0}, last{0};
        float angle = 0, w = 1, l = 2;
        bool placed = false, seen = false;
    };
    std::map<uint64_t, Bay> bays_;
    int scene_ = -1;
    std::vector<engine::GameObject*> cars_, signals_, walkers_, helicopters_, coins_, boxes_, effects_,
        hands_;
};

}  // namespace lotbreak
