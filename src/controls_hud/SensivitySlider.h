#pragma once

#include "engine/core/Component.h"

namespace engine {
class Slider;
}

// The look-sensitivity slider of the settings window: its child "Slider" (range from the
// template). Each time it is shown it takes the stored sensitivity; each change is stored as it
// is and sent on the bus ("ON_SENSITIVITY_VALUE_CHANGED_EVENT") raised to at least kMinimum, so a
// slider at its very end never stops the look.
class SensivitySlider : public engine::Component {
public:
    static constexpr const char* kSliderName = "Slider";
    static constexpr float kMinimum = 0.05f;

    engine::Slider* _sliderSensivity = nullptr;

    // Finds the slider (missing: broken content, engine::ContentError) and listens to it.
    void Awake() override;
    void OnEnable() override;

    void OnSliderValueChanged(float value);
};
