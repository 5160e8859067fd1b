/*
 * Holds a label's string and look as plain public fields, which Fields hands to a visitor.
 */
#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {

// A text label.
class Text final : public Component {
  public:
    // Fields lists these names in the same order, so change both together.
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    std::string text;
    int fontSize = 40;
    Color color{0.1f, 0.1f, 0.1f, 1};
    Alignment alignment = Alignment::MiddleCenter;
    bool bold = false;
    bool raycastTarget = false;

    void SetText(const std::string& t) { text = t; }
    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
