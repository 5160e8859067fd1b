#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A box contact shape (centre and size in the object's local space). Without a RigidBody on its
// object it is static; static colliders moved by code are updated each frame. Disable it with
// SetEnabled(false).
class BoxCollider : public Component {
  public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    bool isTrigger = false;

    void SetSize(const Vec3& s);
    void SetCenter(const Vec3& c);
    // World-space corners' bounds (axis aligned), for drawing and tests.
    void WorldBounds(Vec3& min, Vec3& max) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    // Physics world bookkeeping.
    void* shape = nullptr;
    bool dirty = true;
    // World-space box as last computed for ray casts, and what it was computed from.
    struct WorldBox {
        Vec3 center{0};
        Vec3 axis[3]{Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
        Vec3 half{0.5f};
        float radius = 0;
        uint64_t stamp = 0;
        Vec3 fromCenter{0};
        Vec3 fromSize{0};
        bool valid = false;
    };
    const WorldBox& CurrentWorldBox();

  private:
    WorldBox box_;
};

}  // namespace engine
