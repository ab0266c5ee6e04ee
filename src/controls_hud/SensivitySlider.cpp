/*
 * Ties the sensitivity slider to the profile and the event bus. Awake has to find the slider
 * before OnEnable, which uses it unchecked. Changes by the player go through OnSliderValueChanged.
 */
#include "controls_hud/SensivitySlider.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "frontend/services/GameUtility.h"
#include "profile/ArchiveData.h"

REGISTER_COMPONENT(SensivitySlider);

void SensivitySlider::Awake() {
    _sliderSensivity = GameUtility::FindDeepChild<engine::Slider>(&transform(), kSliderName);
    if (!_sliderSensivity)
        throw engine::ContentError("sensitivity '" + gameObject().name + "' has no slider '" + kSliderName +
                                   "'");
    _sliderSensivity->onValueChanged.AddListener([this](float v) { OnSliderValueChanged(v); });
}

void SensivitySlider::OnEnable() {
    // Loading the stored value is no change by the player, so it must not be saved and announced
    // again.
    _sliderSensivity->SetValueWithoutNotify(ArchiveData::GetInstance().GetSensivityValue());
}

void SensivitySlider::OnSliderValueChanged(float value) {
    // At 0 listeners get 0.05 while the profile is handed 0, so the slider reopens where the
    // player left it.
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(
        EventStringEnum::OnSensitivityValueChanged, static_cast<float>(std::max(value, kMinimum)));
    ArchiveData::GetInstance().SetSensivityValue(value);
}
