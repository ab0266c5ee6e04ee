/*
 * Computes a canvas scale factor from a screen size and the configured fields, keeping no other
 * state.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/ui/UiConfig.h"

namespace engine {

REGISTER_COMPONENT(CanvasScaler);

void CanvasScaler::Configure(ConfigReader& r) {
    uiconfig::Enum(r, "uiScaleMode", uiScaleMode, {"ConstantPixelSize", "ScaleWithScreenSize"});
    uiconfig::Ranged(r, "scaleFactor", scaleFactor, 0.01f, 100.f);
    r.Field("referenceResolution", referenceResolution);
    // ComputeScaleFactor divides by both sides.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
        r.Fail("referenceResolution", "both sides must be positive");
    uiconfig::Enum(r, "screenMatchMode", screenMatchMode, {"MatchWidthOrHeight", "Expand", "Shrink"});
    uiconfig::Ranged(r, "matchWidthOrHeight", matchWidthOrHeight, 0.f, 1.f);
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    float rx = screen.x / referenceResolution.x, ry = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(rx, ry);
        case ScreenMatchMode::Shrink:
            return std::max(rx, ry);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // The field is public, so code can set it past the range Configure enforces.
    float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // Averaging logarithms makes doubling and halving cancel out: ratios 2 and 0.5 at match 0.5
    // give logs 1 and -1, hence a factor of 1, where a plain average gives 1.25. A zero screen
    // side makes its log minus infinity; Canvas::scaleFactor replaces an unusable result.
    float logAverage = math::Lerp(std::log2(rx), std::log2(ry), match);
    return std::exp2(logAverage);
}

}  // namespace engine
