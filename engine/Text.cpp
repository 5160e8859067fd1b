/*
 * Passes a label's fields to a visitor by name and registers the component.
 */
#include "engine/Text.h"

#include "engine/Registry.h"

namespace engine {

void Text::Fields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("color", color);
    // Names stand in the order of Text::Alignment's enumerators.
    v.Enum("alignment", alignment,
           {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
            "LowerLeft", "LowerCenter", "LowerRight"});
    v.Field("bold", bold);
    v.Field("raycastTarget", raycastTarget);
}
ENGINE_REGISTER_COMPONENT(Text);

}  // namespace engine
