#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A UTF-8 label laid out by the renderer inside its rect. `fontSize` is in canvas units; the draw
// list gives it in pixels (times the canvas scale and the object's scale). Labels do not take
// pointers unless `raycastTarget` is set.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    UiTextAlign alignment = UiTextAlign::UpperLeft;
    bool bold = false;

    Text() { raycastTarget = false; }

    // Fields: color, raycastTarget, text, fontSize, alignment (UpperLeft .. LowerRight), bold.
    void Configure(ConfigReader& r) override;
    bool FillDrawCommand(UiDrawCommand& cmd, const UiFrame& frame) const override;
};

}  // namespace engine
