#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A sprite (by name; the renderer maps names to textures) or, with no sprite, a plain rectangle
// of its colour. A fill method other than None shows only `fillAmount` (0..1, clamped when drawn)
// of it, from `fillOrigin` (0: left / bottom / top for radial, 1: right / top). With
// `preserveAspect` the renderer fits the sprite inside the rect without stretching it.
class Image : public Graphic {
public:
    std::string sprite;
    UiFillMethod fillMethod = UiFillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool preserveAspect = false;

    // Fields: color, raycastTarget, sprite, fillMethod (None, Horizontal, Vertical, Radial360),
    // fillAmount (0..1), fillOrigin, preserveAspect.
    void Configure(ConfigReader& r) override;
    bool FillDrawCommand(UiDrawCommand& cmd, const UiFrame& frame) const override;
};

}  // namespace engine
