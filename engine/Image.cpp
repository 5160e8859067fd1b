/*
 * Describes an image's fields to a FieldVisitor and registers the type; the fill method names must
 * follow the enum's order.
 */
#include "engine/Image.h"

#include "engine/Registry.h"

namespace engine {

void Image::Fields(FieldVisitor& v) {
    v.Field("sprite", sprite);
    v.Field("color", color);
    v.Field("fillAmount", fillAmount);
    v.Enum("fillMethod", fillMethod, {"None", "Horizontal", "Vertical", "Radial360"});
    v.Field("raycastTarget", raycastTarget);
    v.Field("preserveAspect", preserveAspect);
}
ENGINE_REGISTER_COMPONENT(Image);

}  // namespace engine
