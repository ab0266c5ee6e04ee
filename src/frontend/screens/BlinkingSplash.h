#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CanvasGroup;
}

// An element that blinks into view (a logo, a "loading" label). Each time it is enabled its group
// `mainTemp` turns fully transparent; `delayTime` game seconds later the group fades `blinkTimes`
// times, alternately to `blinkAlphaMax` and `blinkAlphaMin` (the maximum first), each fade taking
// `splashTime` / `blinkTimes`, and last to fully opaque over the same time, where it stays.
// Disabling stops it where it is. `mainTemp` is the group on the element's own object unless
// content names another; without one nothing blinks (a warning says so).
class BlinkingSplash : public engine::Component {
public:
    float delayTime = 0;
    float splashTime = 0.25f;
    int blinkTimes = 3;
    float blinkAlphaMax = 1;
    float blinkAlphaMin = 0;
    engine::Ref<engine::CanvasGroup> mainTemp;

    // Content fields: delayTime, splashTime (>= 0), blinkTimes (>= 1), blinkAlphaMax and
    // blinkAlphaMin (0..1), mainTemp (object path of the group; its own object's when absent).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Seconds of one fade.
    float StepTime() const { return splashTime / static_cast<float>(blinkTimes); }

private:
    engine::Sequence blink_;
};
