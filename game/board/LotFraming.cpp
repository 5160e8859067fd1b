#include "game/board/LotFraming.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

namespace lotbreak {

engine::Vec2 LotFraming::FreeBand() const {
    using engine::Canvas;
    const float scale = Canvas::ScaleFactor();
    const float gap = controlGap * scale;
    float top = Canvas::ReferenceToScreen({0, Canvas::kReferenceHeight - bannerHeight}).y - gap;
    float bottom = 0;
    for (const auto& control : topControls)
        if (auto* rect = control.get())
            top = std::min(top, Canvas::ReferenceToScreen({0, rect->CanvasRect().y}).y - gap);
    for (const auto& control : bottomControls)
        if (auto* rect = control.get()) {
            const engine::Rect r = rect->CanvasRect();
            bottom = std::max(bottom, Canvas::ReferenceToScreen({0, r.y + r.height}).y + gap);
        }
    const float height = static_cast<float>(std::max(engine::Screen::height, 1));
    top = std::min(top, height);
    // Controls that leave no room (a window too small for them) leave the lot the whole screen.
    if (top - bottom < height * 0.25f) return {0, height};
    return {bottom, top};
}

void LotFraming::Frame() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera || lotHalfSize.x <= 0 || lotHalfSize.y <= 0) return;
    const float width = static_cast<float>(std::max(engine::Screen::width, 1));
    const float height = static_cast<float>(std::max(engine::Screen::height, 1));
    const engine::Vec2 band = FreeBand();
    const float pixelsPerUnit =
        std::min(width / (2 * lotHalfSize.x), (band.y - band.x) / (2 * lotHalfSize.y));
    camera->orthographic = true;
    camera->orthographicSize = height / (2 * pixelsPerUnit);
    // Screen up is world +z: moving the camera up by d shows the lot's centre d lower.
    const float bandCentre = (band.x + band.y) / 2;
    const engine::Vec3 at = transform()->position();
    engine::Vec3 p = at;
    p.x = 0;
    p.z = (height / 2 - bandCentre) / pixelsPerUnit;
    // Left alone when it stays: a moved camera makes every car test its view again.
    if (p != at) transform()->SetPosition(p);
}

void LotFraming::Start() {
    Frame();
}

void LotFraming::Update() {
    Frame();
}

void LotFraming::Fields(engine::FieldVisitor& v) {
    v.Field("lotHalfSize", lotHalfSize);
    v.Field("bannerHeight", bannerHeight);
    v.Field("controlGap", controlGap);
    v.Field("topControls", topControls);
    v.Field("bottomControls", bottomControls);
}

ENGINE_REGISTER_COMPONENT(LotFraming);

}  // namespace lotbreak
