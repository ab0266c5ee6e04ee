#pragma once

#include "engine/core/Component.h"

// Fits the menu canvas to the screen's shape: when it is first active, the CanvasScaler on the
// same object matches the height (1) on screens wider than GameConfig::standard_aspect (16:9),
// otherwise the width (0), so a layout made for 16:9 is never cut off.
class UIAdaptation : public engine::Component {
public:
    void Awake() override;

    // The match value for a screen of `width` x `height` pixels.
    static float MatchFor(float width, float height);
};
