#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Sets its Canvas's scale factor from the screen size, so layouts authored for one resolution fit
// every screen.
//   ConstantPixelSize:   the factor is `scaleFactor`.
//   ScaleWithScreenSize: with MatchWidthOrHeight the factor is the weighted average, in log2
//     space, of screen width / reference width and screen height / reference height, weight
//     `matchWidthOrHeight` (0 = width only, 1 = height only); Expand takes the smaller ratio
//     (the whole reference fits), Shrink the larger (the reference fills the screen).
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;

    // Fields: uiScaleMode, scaleFactor, referenceResolution, screenMatchMode, matchWidthOrHeight.
    void Configure(ConfigReader& r) override;

    float ComputeScaleFactor(const Vector2& screenPixels) const;
};

}  // namespace engine
