#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace lotbreak {

// Groups route points authored as child objects; lists their world positions in child order.
class WaypointsContainer : public engine::Component {
  public:
    static inline engine::Ref<WaypointsContainer> Instance;

    std::vector<engine::Vec3> waypoints;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

    static void StaticReset();
};

}  // namespace lotbreak
