#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"

namespace lotbreak {

// Frames the lot with the main camera: the lot's width fits the screen at any aspect, and the lot sits
// in the band between the controls along the top (banner, badge, buttons) and those along the bottom
// (boosters), so nothing a player must see or tap lies under a control. Runs every frame, as the
// window can change size.
class LotFraming : public engine::Component {
  public:
    // Half the framed rectangle in world units (x across, z up the screen), centred on the origin: the
    // parking cells, the roads around them and the signals standing on those roads.
    engine::Vec2 lotHalfSize{7.0f, 9.1f};
    // Canvas units kept free under the canvas top for a banner.
    float bannerHeight = 150;
    // Canvas units kept between a control and the lot.
    float controlGap = 10;
    std::vector<engine::Ref<engine::RectTransform>> topControls;
    std::vector<engine::Ref<engine::RectTransform>> bottomControls;

    // The band free of controls, in screen pixels from the bottom: {lowest y, highest y}.
    engine::Vec2 FreeBand() const;
    void Frame();

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace lotbreak
