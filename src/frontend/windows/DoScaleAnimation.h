#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {
class Image;
}

// A pulsing highlight: every `invokeTime` seconds a copy of the first child's image appears over
// it, white at `alphaNum` alpha, grows to `targetScale` over `time` seconds (`targetEase`) while
// fading out linearly, and is destroyed when done. The first pulse comes `invokeTime` seconds
// after the object is shown; pulses stop while it is hidden. The copies take no touches.
class DoScaleAnimation : public engine::Component {
public:
    engine::Ref<engine::Image> createImg;
    float time = 1.5f;
    float alphaNum = 0.5f;
    float targetScale = 1.2f;
    float invokeTime = 3;
    engine::Ease targetEase = engine::Ease::Linear;

    // Fields: time, alphaNum, targetScale, invokeTime (seconds, above 0), targetEase (a curve name).
    void Configure(engine::ConfigReader& reader) override;
    // Finds createImg: the Image of the first child (broken content without one).
    void Awake() override;
    void OnEnable() override;

    // One pulse now; returns the copy.
    engine::GameObject* Pulse();
};
