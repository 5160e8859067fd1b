/*
 * Draws the scene from above as flat shapes, reading the engine's objects afresh each frame. Draw
 * sorts the active objects outside the UI into lists by tag, component or name, then paints list
 * after list from the ground up to the effects. SetView has to run first, since positions go
 * through its camera and sizes through unit_, the pixels per world unit. Most shapes are laid out
 * in an object's own axes and placed by a Pose. Parking bays are remembered between frames, until
 * the scene load count changes.
 */
#include "apps/desktop/Renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "apps/desktop/DrawnComponents.h"
#include "apps/desktop/FieldProbe.h"
#include "apps/desktop/ParticleDrawer.h"
#include "apps/desktop/SpriteAtlas.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleEffect.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace lotbreak {
namespace {
constexpr float kPi = 3.14159265f;
const SDL_Color kAsphalt{44, 48, 56, 255};
const SDL_Color kLot{56, 61, 70, 255};
const SDL_Color kPaint{226, 230, 236, 255};
const SDL_Color kKerbYellow{236, 190, 60, 255};
const SDL_Color kCarColors[] = {{229, 72, 77, 255},  {59, 130, 246, 255}, {245, 197, 66, 255},
                                {34, 170, 94, 255},  {168, 85, 247, 255}, {245, 140, 30, 255},
                                {20, 184, 166, 255}, {236, 72, 153, 255}, {240, 240, 244, 255}};

// Slot in the high half, generation in the low one, so an object that takes over a slot under a
// new generation does not inherit the old one's bay.
uint64_t Key(const engine::Object* o) {
    return (static_cast<uint64_t>(o->InstanceSlot()) << 32) | o->InstanceGeneration();
}

// FNV-1a over the bytes of the name: an object keeps its colour from frame to frame and from run
// to run without storing it.
unsigned NameHash(const std::string& s) {
    unsigned h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// The angle is measured from +z towards +x: facing +z gives 0, facing +x gives a quarter turn. An
// object that points straight up or down has no heading on the ground and gets 0.
float HeadingOf(engine::GameObject* g) {
    engine::Vec3 f = g->transform()->rotation() * engine::Vec3(0, 0, 1);
    if (std::fabs(f.x) < 1e-6f && std::fabs(f.z) < 1e-6f) return 0;
    return std::atan2(f.x, f.z);
}

engine::Component* Find(engine::GameObject* g, const char* type) {
    return g->GetComponentByName(type);
}

// Collider footprint (x, z) in world units, or the fallback.
engine::Vec3 ColliderSize(engine::GameObject* g, engine::Vec3 fallback, bool* trigger = nullptr) {
    // A missing or disabled collider is reported as a trigger. DrawBox then skips the object,
    // while cars and signals ignore the flag and are drawn with the fallback size.
    engine::Component* c = Find(g, "BoxCollider");
    if (!c || !c->enabled()) {
        if (trigger) *trigger = true;
        return fallback;
    }
    // The size times the scale gives lengths along the object's own axes; turning them is left to
    // the Pose.
    FieldProbe p(c, {"size", "isTrigger"});
    if (trigger) *trigger = p.Bool("isTrigger");
    engine::Vec3 s = p.Vec3("size", fallback) * g->transform()->lossyScale();
    return s;
}
}  // namespace

// Local x points to the object's right and local z ahead, while pixel y grows downwards. With
// angle 0 the point (0, 1) lands one unit above the centre, and with a quarter turn one unit to
// its right.
SDL_FPoint Renderer::Pose::At(float lx, float lz) const {
    // Sine and cosine are kept for the next call and renewed when the angle differs, so a Pose's
    // angle may be changed after it was made, as DrawSignal does.
    if (angle != cachedAngle) {
        cachedAngle = angle;
        cosA = std::cos(angle);
        sinA = std::sin(angle);
    }
    return SDL_FPoint{x + (lx * cosA + lz * sinA) * unit, y + (lx * sinA - lz * cosA) * unit};
}

void Renderer::SetView(int width, int height) {
    width_ = width;
    height_ = height;
    camera_ = engine::Camera::main();
    centre_ = engine::Vec3(0);
    // A window 960 pixels high gets 50 pixels per unit.
    unit_ = height_ / (2 * 9.6f);  // the default camera's view without a camera in the scene
    if (camera_) {
        // Sizes on screen: how far one world unit at the ground under the camera lands.
        engine::Vec3 c = camera_->transform()->position();
        engine::Vec3 a = camera_->WorldToScreenPoint(engine::Vec3(c.x, 0, c.z));
        engine::Vec3 b = camera_->WorldToScreenPoint(engine::Vec3(c.x + 1, 0, c.z));
        // The full distance, not just the x difference, so a camera rolled about its view axis
        // gives the same scale.
        float u = std::hypot(b.x - a.x, b.y - a.y);
        // A view in which the two points nearly coincide, or one that yields infinity or NaN,
        // keeps the default scale.
        if (u > 0.01f && std::isfinite(u)) unit_ = u;
    }
}

SDL_FPoint Renderer::ToPixels(const engine::Vec3& w) const {
    if (camera_) {
        engine::Vec3 s = camera_->WorldToScreenPoint(w);
        // The camera's screen y counts from the bottom, the draw list's from the top.
        return SDL_FPoint{s.x, height_ - s.y};
    }
    return SDL_FPoint{width_ / 2.0f + (w.x - centre_.x) * unit_, height_ / 2.0f - (w.z - centre_.z) * unit_};
}

Renderer::Pose Renderer::PoseOf(engine::GameObject* g) const {
    engine::Vec3 p = g->transform()->position();
    SDL_FPoint px = ToPixels(p);
    // Things lifted off the ground (a car under the helicopter) look a little larger.
    float lift = 1 + std::clamp(p.y, 0.0f, 10.0f) * 0.05f;
    // At a height of 4 the scale grows to 1.2 times, and from 10 upwards it stays at 1.5.
    return Pose{px.x, px.y, HeadingOf(g), unit_ * lift};
}

// (cx, cz) is the box's centre in the pose's own axes, w its extent across and l along; radius is
// in the same local units and becomes pixels here.
void Renderer::Box(DrawList& list, const Pose& p, float cx, float cz, float w, float l, float radius,
                   SDL_Color c) {
    // A radius above half the shorter side would push the corner centres past each other and fold
    // the outline.
    radius = std::min(radius, std::min(w, l) / 2);
    float cs = std::cos(p.angle), sn = std::sin(p.angle);
    // The product of cosine and sine vanishes at each quarter turn, so one test covers all four
    // upright directions.
    if (std::fabs(cs * sn) < 1e-4f) {
        // Upright (a quarter turn or none): a rounded rectangle of fills, cheap to rasterise.
        SDL_FPoint a = p.At(cx - w / 2, cz - l / 2), b = p.At(cx + w / 2, cz + l / 2);
        // Quarter turns swap and flip the two corners, so the upper left one has to be found
        // again.
        float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        list.RoundedRect(x0, y0, std::fabs(b.x - a.x), std::fabs(b.y - a.y), radius * p.unit, c, c);
        return;
    }
    std::vector<SDL_FPoint> pts;
    const int seg = 4;
    // Corner centres in the order front right, rear right, rear left, front left, which is the
    // order the arcs below need.
    const float xs[4] = {cx + w / 2 - radius, cx + w / 2 - radius, cx - w / 2 + radius, cx - w / 2 + radius};
    const float zs[4] = {cz + l / 2 - radius, cz - l / 2 + radius, cz - l / 2 + radius, cz + l / 2 - radius};
    for (int k = 0; k < 4; ++k) {
        // Each arc starts at the angle where the one before ended: the first sweeps from a quarter
        // turn down to 0, the second from 0 to minus a quarter. Five points on each corner give
        // one outline of 20 points without crossings.
        float start = kPi / 2 - k * kPi / 2;
        for (int i = 0; i <= seg; ++i) {
            float a = start - (kPi / 2) * i / seg;
            pts.push_back(p.At(xs[k] + std::cos(a) * radius, zs[k] + std::sin(a) * radius));
        }
    }
    list.Polygon(pts.data(), static_cast<int>(pts.size()), c);
}

void Renderer::Draw(DrawList& list, int width, int height) {
    SetView(width, height);
    // The keys in bays_ belong to cars of the scene that was left, so its bays go with it.
    if (engine::SceneManager::loadCount() != scene_) {
        scene_ = engine::SceneManager::loadCount();
        bays_.clear();
    }
    cars_.clear();
    signals_.clear();
    walkers_.clear();
    helicopters_.clear();
    coins_.clear();
    boxes_.clear();
    effects_.clear();
    hands_.clear();
    engine::GameObject* ground = nullptr;
    for (engine::GameObject* g : engine::World::Objects()) {
        if (!g->activeInHierarchy() || g->isDestroyed()) continue;
        const DrawnComponents parts = DrawnComponents::Of(g);
        if (parts.rect) continue;  // UI
        // Kept apart from the chain below: an object with an effect can also be drawn as a car or
        // a box.
        if (parts.effect && parts.effect->enabled()) effects_.push_back(g);
        // The order of the tests matters: tags come first, so a car or walker with a box collider
        // is not drawn a second time as a plain box. Of several ground objects the first one
        // counts.
        if (g->tag == "Vehicle")
            cars_.push_back(g);
        else if (g->tag == "Traffic Signal")
            signals_.push_back(g);
        else if (g->tag == "Pedestrian")
            walkers_.push_back(g);
        else if (g->tag == "Ground")
            ground = ground ? ground : g;
        else if (parts.helicopter)
            helicopters_.push_back(g);
        else if (parts.coin)
            coins_.push_back(g);
        else if (g->name.rfind("Hand", 0) == 0)
            hands_.push_back(g);
        else if (parts.boxCollider)
            boxes_.push_back(g);
    }
    // A scene with none of these is no board, and the window is not filled with asphalt.
    bool board = ground || !cars_.empty() || !signals_.empty() || !walkers_.empty();
    if (board) DrawGround(list, ground);
    for (engine::GameObject* w : walkers_) DrawCrossing(list, w);
    // Bays are brought up to date before any is painted. The loop below goes over the remembered
    // bays rather than the cars, so a bay stays visible after its car has gone.
    for (engine::GameObject* c : cars_) UpdateBay(c);
    for (auto& [key, bay] : bays_) {
        // A car seen so far only above the ground has an entry but no bay yet.
        if (!bay.placed) continue;
        SDL_FPoint px = ToPixels(bay.position);
        DrawBay(list, Pose{px.x, px.y, bay.angle, unit_}, bay.w, bay.l);
    }
    for (engine::GameObject* b : boxes_) DrawBox(list, b);
    for (engine::GameObject* s : signals_) DrawSignal(list, s);
    for (engine::GameObject* w : walkers_) DrawPedestrian(list, w);
    // Cars lower first, so a lifted one is drawn over the others.
    std::stable_sort(cars_.begin(), cars_.end(), [](engine::GameObject* a, engine::GameObject* b) {
        // Cars at equal height keep the order they were found in, so overlapping ones do not swap
        // places between frames.
        return a->transform()->position().y < b->transform()->position().y;
    });
    for (engine::GameObject* c : cars_) DrawCar(list, c);
    for (engine::GameObject* c : coins_) DrawCoin(list, c);
    for (engine::GameObject* h : helicopters_) DrawHelicopter(list, h);
    for (engine::GameObject* h : hands_) DrawPointer(list, h);
    SDL_FRect screen{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    for (engine::GameObject* e : effects_) {
        SDL_FPoint p = ToPixels(e->transform()->position());
        // The component can be dereferenced because an object enters effects_ only when it has
        // one.
        ParticleDrawer::Draw(list, *e->GetComponent<engine::ParticleEffect>(), p.x, p.y, unit_, screen);
    }
}

void Renderer::DrawGround(DrawList& list, engine::GameObject* ground) {
    list.Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_), kAsphalt);
    // The lot: the ground's box when it has one, else the area the board is made for.
    float halfW = 5.6f, halfL = 8.8f;
    engine::Vec3 centre(0);
    if (ground) {
        if (engine::Component* c = Find(ground, "BoxCollider")) {
            FieldProbe p(c, {"size", "center"});
            engine::Vec3 s = p.Vec3("size", engine::Vec3(0)) * ground->transform()->lossyScale();
            // A box this small keeps the default area. Larger ones are capped at it: 20 by 30
            // units still gives half sizes of 5.6 and 8.8, while 8 by 12 gives 4 and 6.
            if (s.x > 0.5f && s.z > 0.5f) {
                halfW = std::min(s.x / 2, 5.6f);
                halfL = std::min(s.z / 2, 8.8f);
                centre = ground->transform()->TransformPoint(p.Vec3("center"));
            }
        }
    }
    // Far left and near right corner of the lot; with z running up the screen these are the upper
    // left and lower right ones.
    SDL_FPoint a = ToPixels(centre + engine::Vec3(-halfW, 0, halfL));
    SDL_FPoint b = ToPixels(centre + engine::Vec3(halfW, 0, -halfL));
    // The test below asks for "not all small" instead of "some large", so NaN coordinates, which
    // fail every comparison, are turned away too.
    float w = b.x - a.x, h = b.y - a.y;
    // A lot far off screen (a hostile ground position) is not drawn: its dash loop would not advance.
    if (!(std::fabs(a.x) < 1e5f && std::fabs(a.y) < 1e5f && std::fabs(b.x) < 1e5f && std::fabs(b.y) < 1e5f))
        return;
    list.RoundedRect(a.x, a.y, w, h, unit_ * 0.6f, kLot, Shade(kLot, 0.94f));
    // Dashed kerb line around the lot.
    float t = std::max(2.0f, unit_ * 0.08f), inset = unit_ * 0.25f, dash = unit_ * 0.6f;
    SDL_Color kerb = WithAlpha(kKerbYellow, 0.8f);
    for (float x = a.x + inset; x < b.x - inset; x += dash * 2) {
        // A dash is followed by a gap of the same length; the last one is cut short so that it
        // does not run past the corner.
        float len = std::min(dash, b.x - inset - x);
        list.Rect(x, a.y + inset, len, t, kerb);
        list.Rect(x, b.y - inset - t, len, t, kerb);
    }
    for (float y = a.y + inset; y < b.y - inset; y += dash * 2) {
        float len = std::min(dash, b.y - inset - y);
        list.Rect(a.x + inset, y, t, len, kerb);
        list.Rect(b.x - inset - t, y, t, len, kerb);
    }
}

void Renderer::DrawBay(DrawList& list, const Pose& p, float w, float l) {
    // Side lines and the back line of a bay, open towards the car's front.
    float hw = w / 2 + 0.22f, hl = l / 2 + 0.18f, t = 0.07f;
    SDL_Color paint = WithAlpha(kPaint, 0.55f);
    auto seg = [&](float x0, float z0, float x1, float z1) {
        SDL_FPoint a = p.At(x0, z0), b = p.At(x1, z1);
        // At least 1.5 pixels wide, so the paint does not vanish in a small window.
        list.Line(a.x, a.y, b.x, b.y, std::max(1.5f, t * p.unit), paint);
    };
    seg(-hw, -hl, -hw, hl * 0.85f);
    seg(hw, -hl, hw, hl * 0.85f);
    seg(-hw, -hl, hw, -hl);
}

// Works in a frame about one unit across around (cx, cy) with y pointing down, unlike a Pose,
// whose z points up; s turns it into pixels. A positive angle turns clockwise on screen, so a
// car's heading can be passed as it is.
void Renderer::DrawArrow(DrawList& list, int type, float cx, float cy, float s, float angle,
                         SDL_Color color) {
    float c = std::cos(angle), sn = std::sin(angle);
    auto P = [&](float x, float y) {
        return SDL_FPoint{cx + (x * c - y * sn) * s, cy + (x * sn + y * c) * s};
    };
    const float t = 0.16f;
    auto line = [&](float x0, float y0, float x1, float y1) {
        SDL_FPoint a = P(x0, y0), b = P(x1, y1);
        list.Line(a.x, a.y, b.x, b.y, t * s, color);
        // The dot rounds off the end, which closes the notch where two lines meet at a right
        // angle.
        list.Circle(b.x, b.y, t * s / 2, color);
    };
    auto head = [&](float x, float y, float dx, float dy) {
        // Triangle whose tip is at (x, y), pointing along (dx, dy).
        float px = -dy, py = dx, hs = 0.26f;
        SDL_FPoint tri[3] = {P(x, y), P(x - dx * hs + px * hs * 0.85f, y - dy * hs + py * hs * 0.85f),
                             P(x - dx * hs - px * hs * 0.85f, y - dy * hs - py * hs * 0.85f)};
        list.Polygon(tri, 3, color);
    };
    switch (type) {
        case 1:  // ReverseRight: back up, then turn right
        case 2: {
            // The shaft starts at the front end and runs back before it bends; side mirrors the
            // picture for type 2.
            float side = type == 1 ? 1.f : -1.f;
            line(0, -0.42f, 0, 0.18f);
            line(0, 0.18f, side * 0.22f, 0.18f);
            head(side * 0.46f, 0.18f, side, 0);
            break;
        }
        case 3:  // Right
        case 4: {
            float side = type == 3 ? 1.f : -1.f;
            line(0, 0.42f, 0, -0.16f);
            line(0, -0.16f, side * 0.22f, -0.16f);
            head(side * 0.46f, -0.16f, side, 0);
            break;
        }
        // Also catches type values outside 1 to 4, so an unexpected one still draws an arrow.
        default:  // Forward
            line(0, 0.42f, 0, -0.2f);
            head(0, -0.46f, 0, -1);
            break;
    }
}

void Renderer::UpdateBay(engine::GameObject* car) {
    // The bay is where the car stands parked: it follows the car while it is parked and still (the
    // level being placed), and stays when the car drives off or rolls back after a crash.
    engine::Vec3 size = ColliderSize(car, engine::Vec3(1, 1, 2));
    FieldProbe v(Find(car, "Vehicle"), {"canMove"});
    engine::Vec3 pos = car->transform()->position();
    Bay& bay = bays_[Key(car)];
    // Needs an earlier frame to compare with, so a car just found is not yet still.
    bool still = bay.seen && glm::length(pos - bay.last) < 1e-4f;
    // The first sighting near the ground places the bay at once, moving or not. After that it
    // follows only a car that is still and cannot move, and the height limit keeps a lifted car
    // from dragging its bay along.
    if ((!bay.placed || (still && !v.Bool("canMove"))) && pos.y < 0.5f) {
        bay.position = pos;
        bay.angle = HeadingOf(car);
        // The same limits as in DrawCar, so the bay fits the car as drawn.
        bay.w = std::clamp(size.x, 0.4f, 3.0f);
        bay.l = std::clamp(size.z, 0.6f, 5.0f);
        bay.placed = true;
    }
    // Updated even when the bay stays put, because stillness is judged between successive frames.
    bay.last = pos;
    bay.seen = true;
}

void Renderer::DrawCar(DrawList& list, engine::GameObject* car) {
    engine::Vec3 size = ColliderSize(car, engine::Vec3(1, 1, 2));
    float w = std::clamp(size.x, 0.4f, 3.0f), l = std::clamp(size.z, 0.6f, 5.0f);
    Pose p = PoseOf(car);
    engine::Component* vehicle = Find(car, "Vehicle");
    FieldProbe v(vehicle, {"directionType", "canMove", "hintGlow", "forwardSprite", "reverseRightSprite",
                           "reverseLeftSprite", "rightSprite", "leftSprite"});
    int type = v.Int("directionType", 0);
    SDL_Color body = kCarColors[NameHash(car->name) % (sizeof(kCarColors) / sizeof(kCarColors[0]))];

    engine::GameObject* glow = v.Object("hintGlow");
    if (glow && glow->activeInHierarchy()) {
        // Swings between 0 and 1 about once a second. Unscaled time keeps the hint pulsing when
        // game time is slowed or stopped. The wide faint halo goes down first, the narrower bright
        // one on top.
        float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(engine::Time::unscaledTime) * 6);
        Box(list, p, 0, 0, w + 0.7f, l + 0.7f, 0.5f,
            Rgba(255, 221, 64, static_cast<uint8_t>(70 + 60 * pulse)));
        Box(list, p, 0, 0, w + 0.36f, l + 0.36f, 0.35f,
            Rgba(255, 236, 120, static_cast<uint8_t>(150 + 80 * pulse)));
    }
    // Shadow, body, glass, roof, lights.
    Pose shadow = p;
    // Shifted in screen pixels rather than along the car, so shadows fall to the lower right
    // whichever way cars face.
    shadow.x += p.unit * 0.08f;
    shadow.y += p.unit * 0.12f;
    Box(list, shadow, 0, 0, w, l, 0.24f, Rgba(0, 0, 0, 80));
    // The full-size dark box stays visible as a rim around the slightly smaller body.
    Box(list, p, 0, 0, w, l, 0.24f, Shade(body, 0.72f));
    Box(list, p, 0, 0.02f, w - 0.08f, l - 0.1f, 0.2f, body);
    // Glass at both ends of the roof; the middle stays clear for the direction badge.
    SDL_Color glass{62, 84, 112, 255};
    SDL_FPoint front[4] = {p.At(-w * 0.36f, l * 0.33f), p.At(w * 0.36f, l * 0.33f),
                           p.At(w * 0.32f, l * 0.22f), p.At(-w * 0.32f, l * 0.22f)};
    list.Polygon(front, 4, glass);
    SDL_FPoint rear[4] = {p.At(-w * 0.32f, -l * 0.3f), p.At(w * 0.32f, -l * 0.3f),
                          p.At(w * 0.35f, -l * 0.38f), p.At(-w * 0.35f, -l * 0.38f)};
    list.Polygon(rear, 4, glass);
    Box(list, p, 0, -l * 0.04f, w * 0.7f, l * 0.5f, 0.14f, Shade(body, 1.1f));
    SDL_Color head{255, 246, 200, 255}, tail{200, 30, 40, 255};
    Box(list, p, -w * 0.32f, l * 0.47f, w * 0.2f, l * 0.04f, 0.02f, head);
    Box(list, p, w * 0.32f, l * 0.47f, w * 0.2f, l * 0.04f, 0.02f, head);
    Box(list, p, -w * 0.32f, -l * 0.475f, w * 0.2f, l * 0.035f, 0.02f, tail);
    Box(list, p, w * 0.32f, -l * 0.475f, w * 0.2f, l * 0.035f, 0.02f, tail);

    // The arrow shows while its picture is shown (or, without pictures, while the car is parked).
    static const char* sprites[] = {"forwardSprite", "reverseRightSprite", "reverseLeftSprite", "rightSprite",
                                    "leftSprite"};
    bool anySprite = false, show = false;
    for (int i = 0; i < 5; ++i)
        if (engine::GameObject* s = v.Object(sprites[i])) {
            anySprite = true;
            // directionType is the index into sprites, so that order must match the numbers
            // DrawArrow knows; a value outside 0 to 4 uses the forward picture, as the arrow does.
            if (i == (type >= 0 && type < 5 ? type : 0) && s->activeInHierarchy()) show = true;
        }
    if (!anySprite) show = !v.Bool("canMove");
    if (show) {
        SDL_FPoint c = p.At(0, -l * 0.04f);
        // Limited by both width and length to stay on the roof: a car of 1 by 2 gives 0.56 units,
        // and a white disc of radius 0.34 under the arrow.
        float s = std::min(w * 0.56f, l * 0.3f) * p.unit;
        list.Circle(c.x, c.y, s * 0.6f, Rgba(255, 255, 255, 245));
        DrawArrow(list, type, c.x, c.y, s, p.angle, Rgba(30, 36, 48));
    }
}

void Renderer::DrawSignal(DrawList& list, engine::GameObject* signal) {
    engine::Vec3 size = ColliderSize(signal, engine::Vec3(2, 1, 0.4f));
    Pose p = PoseOf(signal);
    // The line runs along the footprint's long side.
    if (size.z > size.x) {
        // Swapping the sides and adding a quarter turn leaves the line where it was, but along
        // local x, which the code below relies on.
        std::swap(size.x, size.z);
        p.angle += kPi / 2;
    }
    float w = std::max(0.4f, size.x), l = std::clamp(size.z, 0.15f, 1.0f);
    FieldProbe s(Find(signal, "TrafficSignal"), {"isOpen"});
    bool open = s.Bool("isOpen", true);
    // The stop line: red-and-white blocks when closed, a thin dashed green line when open.
    int n = std::max(2, static_cast<int>(w / 0.4f));
    float seg = w / n;
    for (int i = 0; i < n; ++i) {
        float x = -w / 2 + seg * (i + 0.5f);
        if (open) {
            if (i % 2 == 0) Box(list, p, x, 0, seg * 0.9f, l * 0.35f, 0.02f, Rgba(74, 222, 128, 200));
        } else {
            Box(list, p, x, 0, seg, l, 0.02f, i % 2 ? Rgba(245, 245, 245) : Rgba(220, 38, 38));
        }
    }
    // The head beside the line: an octagon with a bar for stop, a circle with an arrow for go.
    // The head goes at the end of the line nearer the middle of the screen, clear of the edges.
    SDL_FPoint e1 = p.At(w / 2 + 0.55f, 0), e2 = p.At(-w / 2 - 0.55f, 0);
    // Distance from the middle of the window in pixels; on a tie the first end wins.
    auto far = [&](SDL_FPoint e) { return std::hypot(e.x - width_ / 2.0f, e.y - height_ / 2.0f); };
    SDL_FPoint c = far(e1) <= far(e2) ? e1 : e2;
    float r = 0.42f * p.unit;
    list.RoundedRect(c.x - r * 1.15f, c.y - r * 1.15f, r * 2.3f, r * 2.3f, r * 0.4f, Rgba(24, 26, 32),
                     Rgba(24, 26, 32));
    if (open) {
        list.Circle(c.x, c.y, r, Rgba(34, 197, 94));
        // Angle 0 keeps the arrow pointing up the screen, whichever way the signal is turned.
        DrawArrow(list, 0, c.x, c.y, r * 1.3f, 0, Rgba(255, 255, 255));
    } else {
        SDL_FPoint oct[8];
        for (int i = 0; i < 8; ++i) {
            // Starting an eighth of a half turn off the axis gives the octagon flat sides at the
            // top, bottom, left and right.
            float a = kPi / 8 + i * kPi / 4;
            oct[i] = SDL_FPoint{c.x + std::cos(a) * r * 1.05f, c.y + std::sin(a) * r * 1.05f};
        }
        list.Polygon(oct, 8, Rgba(220, 38, 38));
        list.Rect(c.x - r * 0.6f, c.y - r * 0.16f, r * 1.2f, r * 0.32f, Rgba(255, 255, 255));
    }
}

// Paints stripes along the straight line between the walker's two waypoints, so the crossing stays
// in place while the walker moves. Without both waypoints there is none.
void Renderer::DrawCrossing(DrawList& list, engine::GameObject* pedestrian) {
    FieldProbe p(Find(pedestrian, "Pedestrian"), {"waypoint1", "waypoint2"});
    if (!p.Has("waypoint1") || !p.Has("waypoint2")) return;
    engine::Vec3 a = p.Vec3("waypoint1"), b = p.Vec3("waypoint2");
    engine::Vec3 d = b - a;
    float len = std::sqrt(d.x * d.x + d.z * d.z);
    // Waypoints this close together give no usable direction.
    if (len < 0.3f) return;
    float heading = std::atan2(d.x, d.z);
    SDL_FPoint mid = ToPixels((a + b) * 0.5f);
    Pose pose{mid.x, mid.y, heading, unit_};
    float total = len + 1.0f;
    // The crossing reaches half a unit past each waypoint. For waypoints 3 apart the total is 4,
    // which holds 6 stripes, the first centred 1.7 before the middle.
    int n = static_cast<int>(total / 0.6f);
    for (int i = 0; i < n; ++i) {
        float z = -total / 2 + 0.6f * (i + 0.5f);
        Box(list, pose, 0, z, 1.3f, 0.3f, 0.03f, WithAlpha(kPaint, 0.5f));
    }
}

void Renderer::DrawPedestrian(DrawList& list, engine::GameObject* walker) {
    Pose p = PoseOf(walker);
    FieldProbe s(Find(walker, "Pedestrian"), {"canMove"});
    static const SDL_Color shirts[] = {{14, 165, 233, 255},
                                       {249, 115, 22, 255},
                                       {168, 85, 247, 255},
                                       {16, 185, 129, 255},
                                       {244, 63, 94, 255}};
    SDL_Color shirt = shirts[NameHash(walker->name) % 5];
    const SDL_Color skin{240, 196, 150, 255}, hair{64, 42, 28, 255}, shoe{30, 30, 36, 255};
    // Game time drives the swing, so the legs stop when it does; a walker that cannot move stands
    // with both feet level.
    float step = s.Bool("canMove", true) ? std::sin(static_cast<float>(engine::Time::time) * 9) * 0.16f : 0;
    SDL_FPoint sh = p.At(0.08f, -0.1f);
    list.Circle(sh.x, sh.y, 0.46f * p.unit, Rgba(0, 0, 0, 60));
    // Feet swing while walking; arms swing against them.
    for (int side = -1; side <= 1; side += 2) {
        // Multiplying by side gives the two feet opposite offsets.
        SDL_FPoint f = p.At(side * 0.13f, side * step + 0.02f);
        list.Ellipse(f.x, f.y, 0.08f * p.unit, 0.13f * p.unit, p.angle, shoe);
    }
    Box(list, p, 0, 0, 0.74f, 0.3f, 0.15f, Shade(shirt, 0.72f));
    Box(list, p, 0, 0.01f, 0.68f, 0.25f, 0.12f, shirt);
    for (int side = -1; side <= 1; side += 2) {
        SDL_FPoint hand = p.At(side * 0.4f, -side * step * 0.8f);
        list.Circle(hand.x, hand.y, 0.08f * p.unit, skin);
    }
    // The face sits slightly ahead of the hair circle drawn over it, which leaves a strip of skin
    // showing where the walker looks.
    SDL_FPoint face = p.At(0, 0.07f);
    list.Circle(face.x, face.y, 0.17f * p.unit, skin);
    SDL_FPoint top = p.At(0, -0.01f);
    list.Circle(top.x, top.y, 0.16f * p.unit, hair);
}

void Renderer::DrawHelicopter(DrawList& list, engine::GameObject* heli) {
    Pose p = PoseOf(heli);
    engine::Vec3 pos = heli->transform()->position();
    SDL_FPoint g = ToPixels(engine::Vec3(pos.x, 0, pos.z));
    // The shadow slides away as the helicopter climbs: from 0.3 right and 0.5 down on the ground
    // to 0.8 and 1.3 at a height of 10. It uses the plain unit_, so it does not grow with the
    // lift.
    Pose shadow{g.x + unit_ * (0.3f + pos.y * 0.05f), g.y + unit_ * (0.5f + pos.y * 0.08f), p.angle, unit_};
    SDL_Color shade = Rgba(0, 0, 0, 70);
    Box(list, shadow, 0, 0.1f, 1.0f, 1.7f, 0.5f, shade);
    Box(list, shadow, 0, -1.35f, 0.24f, 1.5f, 0.1f, shade);

    SDL_Color body{234, 88, 12, 255};
    // Skids, tail boom, fin and tail rotor, cabin, glass.
    Box(list, p, -0.55f, 0.05f, 0.09f, 1.6f, 0.04f, Rgba(60, 64, 72));
    Box(list, p, 0.55f, 0.05f, 0.09f, 1.6f, 0.04f, Rgba(60, 64, 72));
    Box(list, p, 0, -1.3f, 0.24f, 1.6f, 0.1f, Shade(body, 0.85f));
    Box(list, p, 0, -2.05f, 0.7f, 0.18f, 0.06f, Shade(body, 0.7f));
    float tail = static_cast<float>(engine::Time::time) * 40;
    SDL_FPoint tr = p.At(0.2f, -2.05f);
    // The line's length follows the cosine, which looks like a spinning rotor seen edge-on.
    list.Line(tr.x, tr.y - std::cos(tail) * 0.3f * p.unit, tr.x, tr.y + std::cos(tail) * 0.3f * p.unit,
              0.06f * p.unit + 1, Rgba(40, 40, 46));
    Box(list, p, 0, 0.15f, 1.0f, 1.6f, 0.5f, body);
    Box(list, p, 0, 0.55f, 0.76f, 0.6f, 0.3f, Rgba(120, 180, 220));
    Box(list, p, 0, 0.62f, 0.5f, 0.3f, 0.15f, Rgba(180, 220, 245));
    // Rotor: follows the fan object's turn when there is one.
    float rotor = static_cast<float>(engine::Time::time) * 17;
    // A std::function because the search calls itself. It goes depth first through the children
    // and returns the first match, or null; the time-driven angle above then stands.
    std::function<engine::GameObject*(engine::GameObject*)> fan =
        [&](engine::GameObject* o) -> engine::GameObject* {
        for (engine::Transform* t : o->transform()->children()) {
            if (Find(t->gameObject(), "RotateHelicopterFan")) return t->gameObject();
            if (auto* f = fan(t->gameObject())) return f;
        }
        return nullptr;
    };
    if (engine::GameObject* f = fan(heli)) {
        // The direction of the fan's own x axis on the ground gives the blade angle.
        engine::Vec3 r = f->transform()->rotation() * engine::Vec3(1, 0, 0);
        rotor = std::atan2(r.x, r.z);
    }
    SDL_FPoint hub = p.At(0, 0.15f);
    list.Circle(hub.x, hub.y, 1.45f * p.unit, Rgba(30, 30, 36, 40));
    // Two lines through the hub, a quarter turn apart, make four blades.
    for (int i = 0; i < 2; ++i) {
        float a = rotor + i * kPi / 2;
        float dx = std::sin(a) * 1.45f * p.unit, dy = -std::cos(a) * 1.45f * p.unit;
        list.Line(hub.x - dx, hub.y - dy, hub.x + dx, hub.y + dy, 0.12f * p.unit, Rgba(40, 42, 50, 230));
    }
    list.Circle(hub.x, hub.y, 0.12f * p.unit, Rgba(20, 20, 24));
}

void Renderer::DrawCoin(DrawList& list, engine::GameObject* coin) {
    SDL_FPoint c = ToPixels(coin->transform()->position());
    // Sized from unit_ alone, so height and scale leave the coin's size unchanged.
    float s = 0.8f * unit_;
    atlas_.DrawEmoji(list, "\U0001FA99", SDL_FRect{c.x - s / 2, c.y - s / 2, s, s});
}

void Renderer::DrawBox(DrawList& list, engine::GameObject* box) {
    bool trigger = false;
    engine::Vec3 size = ColliderSize(box, engine::Vec3(1), &trigger);
    // Leaves out triggers, objects whose collider is disabled, and boxes that are flat or more
    // than 40 units long on a side.
    if (trigger || size.x <= 0 || size.z <= 0 || size.x > 40 || size.z > 40) return;
    Pose p = PoseOf(box);
    Box(list, p, 0, 0, size.x, size.z, 0.1f, Rgba(110, 116, 126));
    Box(list, p, 0, 0, size.x - 0.12f, size.z - 0.12f, 0.08f, Rgba(140, 146, 156));
}

void Renderer::DrawPointer(DrawList& list, engine::GameObject* hand) {
    SDL_FPoint c = ToPixels(hand->transform()->position());
    // Unscaled time keeps the hand bobbing while game time stands still.
    float bob = std::sin(static_cast<float>(engine::Time::unscaledTime) * 5) * 0.15f * unit_;
    float s = 1.3f * unit_;
    // The picture hangs below the point, with just a tenth of it above, so the fingertip and not
    // the palm marks the spot.
    atlas_.DrawEmoji(list, "\U0001F446", SDL_FRect{c.x - s / 2, c.y - s * 0.1f + bob, s, s});
}

}  // namespace lotbreak
